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

// Samplers may only be indexed by constants here, hence the chain. The slot is flat, so the four
// pixels of every 2x2 quad (all of one primitive) take the same branch: the samplers' own
// derivatives stay defined inside it.
vec4 SampleSlot(int slot, vec2 uv) {
#if UI_SLOTS > 1
  if (slot == 1) return texture(uTextures[1], uv);
#endif
#if UI_SLOTS > 2
  if (slot == 2) return texture(uTextures[2], uv);
  if (slot == 3) return texture(uTextures[3], uv);
#endif
#if UI_SLOTS > 4
  if (slot == 4) return texture(uTextures[4], uv);
  if (slot == 5) return texture(uTextures[5], uv);
  if (slot == 6) return texture(uTextures[6], uv);
  if (slot == 7) return texture(uTextures[7], uv);
#endif
  return texture(uTextures[0], uv);
}

void main() {
  vec4 t = SampleSlot(vSlot, vUv);
  vec4 color;
  if (vMode == 1) {
    // The mode is flat too: the derivative is defined here.
    float d = t.r;
    float w = max(fwidth(d) * 0.7, 1e-4);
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
