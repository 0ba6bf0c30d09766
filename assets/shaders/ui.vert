// UI vertices in screen pixels (origin bottom-left of the letterboxed viewport); colours are
// premultiplied by alpha. Every vertex carries what used to split a draw: its texture slot,
// whether it is an image or a glyph, and its clip rectangle, so one draw holds many of them.
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec4 aStyle;
layout(location = 5) in uvec2 aSlotMode;  // x: texture slot, y: 0 image, 1 text
layout(location = 6) in vec4 aClip;       // whole pixels of the viewport: min xy, max zw

uniform mat4 uProjection;
// The root canvas's centre on screen (xy) and its pixels per canvas unit (z): vCanvas is the
// position in canvas units from the canvas centre, the frame the mask parameters use.
uniform vec4 uCanvasMap;

out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out vec4 vStyle;
out vec2 vCanvas;
flat out int vSlot;
flat out int vMode;
flat out vec4 vClip;

void main() {
  vUv = aUv;
  vColor = aColor;
  vOutline = aOutline;
  vStyle = aStyle;
  vSlot = int(aSlotMode.x);
  vMode = int(aSlotMode.y);
  vClip = aClip;
  vCanvas = (aPosition - uCanvasMap.xy) / max(uCanvasMap.z, 1e-6);
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
