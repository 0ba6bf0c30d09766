// Lambert plus ambient from one directional light; vertex colour times material colour times
// the material's texture (a white texel for materials without one: sampling every time costs a
// software rasterizer far less than a branch around it, and a GPU nothing).
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;

uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uLightDir;  // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;

out vec4 fragColor;

void main() {
  vec4 base = uColor * vColor;
  base *= texture(uTexture, vUv);
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, uLightDir), 0.0);
  // A touch more ambient from the sky than from the ground.
  vec3 ambient = uAmbient * (0.85 + 0.15 * n.y);
  fragColor = vec4(base.rgb * (ambient + uLightColor * diffuse), base.a);
}
