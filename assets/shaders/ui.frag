// Premultiplied-alpha images (texture times colour) and text from a signed-distance glyph atlas, which stays crisp
// at every size and draws outlines for free.
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in vec4 vStyle;  // x: outline width in distance units (0 = none)
in vec2 vCanvas;

uniform sampler2D uTexture;
uniform int uMode;  // 0 image, 1 text

out vec4 fragColor;

void main() {
  if (uMode == 1) {
    float d = texture(uTexture, vUv).r;
    float w = max(fwidth(d) * 0.7, 1e-4);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    float outline = vStyle.x;
    if (outline > 0.0) {
      float edge = smoothstep(0.5 - outline - w, 0.5 - outline + w, d);
      fragColor = mix(vOutline, vColor, fill) * edge;
    } else {
      fragColor = vColor * fill;
    }
  } else {
    fragColor = texture(uTexture, vUv) * vColor;
  }
}
