// The tutorial mask: the image colour everywhere except a clear rounded rectangle centred at
// uCenter with half sizes uHalfSize (canvas units from the canvas centre), edges anti-aliased.
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in vec4 vStyle;
in vec2 vCanvas;

uniform vec2 uCenter;
uniform vec2 uHalfSize;
uniform float uCornerRadius;

out vec4 fragColor;

void main() {
  float r = min(uCornerRadius, min(uHalfSize.x, uHalfSize.y));
  vec2 q = abs(vCanvas - uCenter) - uHalfSize + vec2(r);
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  float aa = max(fwidth(d), 1e-3);
  fragColor = vColor * smoothstep(-aa, aa, d);
}
