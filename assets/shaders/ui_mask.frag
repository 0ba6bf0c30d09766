// The tutorial mask: the image colour everywhere except a clear rounded rectangle centred at
// uCenter with half sizes uHalfSize (canvas units from the canvas centre), edges anti-aliased.
in vec4 vColor;
in vec2 vCanvas;
flat in vec4 vClip;

uniform vec2 uCenter;
uniform vec2 uHalfSize;
uniform float uCornerRadius;
uniform vec2 uViewOrigin;  // the viewport's corner in window pixels

out vec4 fragColor;

void main() {
  float r = min(uCornerRadius, min(uHalfSize.x, uHalfSize.y));
  vec2 q = abs(vCanvas - uCenter) - uHalfSize + vec2(r);
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  float aa = max(fwidth(d), 1e-3);
  vec4 color = vColor * smoothstep(-aa, aa, d);
  vec2 p = gl_FragCoord.xy - uViewOrigin;
  if (p.x < vClip.x || p.y < vClip.y || p.x > vClip.z || p.y > vClip.w) discard;
  fragColor = color;
}
