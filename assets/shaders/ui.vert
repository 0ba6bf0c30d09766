// UI vertices in screen pixels (origin bottom-left of the letterboxed viewport); colours are
// premultiplied by alpha.
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec4 aStyle;

uniform mat4 uProjection;
// The root canvas's centre on screen (xy) and its pixels per canvas unit (z): vCanvas is the
// position in canvas units from the canvas centre, the frame the mask parameters use.
uniform vec4 uCanvasMap;

out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out vec4 vStyle;
out vec2 vCanvas;

void main() {
  vUv = aUv;
  vColor = aColor;
  vOutline = aOutline;
  vStyle = aStyle;
  vCanvas = (aPosition - uCanvasMap.xy) / max(uCanvasMap.z, 1e-6);
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
