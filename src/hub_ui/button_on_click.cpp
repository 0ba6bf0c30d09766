/*
 * Passes the link in openURL to the engine's URL opener.
 */
#include "hub_ui/button_on_click.h"

#include "engine/platform/url_opener.h"

void ButtonOnClick::OnClick() { engine::UrlOpener::Open(openURL); }
