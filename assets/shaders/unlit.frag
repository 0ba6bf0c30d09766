// Unshaded: vertex colour times material colour times the material's texture, a white texel
// when it has none (particles, trails, shadows, decals).
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;

uniform vec4 uColor;
uniform sampler2D uTexture;

out vec4 fragColor;

void main() {
  vec4 base = uColor * vColor;
  base *= texture(uTexture, vUv);
  fragColor = base;
}
