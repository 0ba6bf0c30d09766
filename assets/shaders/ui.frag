// Premultiplied-alpha images (texture times colour) and text from a signed-distance glyph atlas, which stays crisp
// at every size and draws outlines for free. UI_SLOTS textures (1, 2, 4 or 8, set by the shader library) are bound
// at once; a vertex names its slot.
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in vec4 vStyle;  // x: outline width in distance units (0 = none)
flat in int vSlot;
flat in int vMode;  // 0 image, 1 text
flat in vec4 vClip;

uniform sampler2D uTextures[UI_SLOTS];
uniform vec2 uViewOrigin;  // the viewport's corner in window pixels

out vec4 fragColor;

// Samplers may only be indexed by constants here, hence the chain. The slot is the same over a
// whole primitive, but implicit derivatives are undefined inside a branch that depends on it:
// the gradients are taken once, outside, and handed in.
vec4 SampleSlot(int slot, vec2 uv, vec2 dx, vec2 dy) {
#if UI_SLOTS > 1
  if (slot == 1) return textureGrad(uTextures[1], uv, dx, dy);
#endif
#if UI_SLOTS > 2
  if (slot == 2) return textureGrad(uTextures[2], uv, dx, dy);
  if (slot == 3) return textureGrad(uTextures[3], uv, dx, dy);
#endif
#if UI_SLOTS > 4
  if (slot == 4) return textureGrad(uTextures[4], uv, dx, dy);
  if (slot == 5) return textureGrad(uTextures[5], uv, dx, dy);
  if (slot == 6) return textureGrad(uTextures[6], uv, dx, dy);
  if (slot == 7) return textureGrad(uTextures[7], uv, dx, dy);
#endif
  return textureGrad(uTextures[0], uv, dx, dy);
}

void main() {
  vec4 t = SampleSlot(vSlot, vUv, dFdx(vUv), dFdy(vUv));
  // Needed by text only, but a derivative must not sit in the mode's branch either.
  float w = max(fwidth(t.r) * 0.7, 1e-4);
  vec4 color;
  if (vMode == 1) {
    float d = t.r;
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    float outline = vStyle.x;
    if (outline > 0.0) {
      float edge = smoothstep(0.5 - outline - w, 0.5 - outline + w, d);
      color = mix(vOutline, vColor, fill) * edge;
    } else {
      color = vColor * fill;
    }
  } else {
    color = t * vColor;
  }
  // The clip rectangle keeps the pixels whose centres lie inside it, as a scissor box would.
  vec2 p = gl_FragCoord.xy - uViewOrigin;
  if (p.x < vClip.x || p.y < vClip.y || p.x > vClip.z || p.y > vClip.w) discard;
  fragColor = color;
}
