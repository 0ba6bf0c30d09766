// Unshaded: vertex colour times material colour and an optional texture (particles, trails,
// shadows, decals).
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;

uniform vec4 uColor;
uniform sampler2D uTexture;
uniform float uUseTexture;

out vec4 fragColor;

void main() {
  vec4 base = uColor * vColor;
  if (uUseTexture > 0.5) base *= texture(uTexture, vUv);
  fragColor = base;
}
