// Shared vertex stage of the 3D programs: model to world, the world bend, then view-projection.
// Written in the GLSL subset of GL 3.3 core and GLES 3.0 (the version line is added at load).
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;

uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
// x: bend amount times curvature; y: the distance along +Z where the bend starts.
uniform vec2 uBend;
// Texture scale (xy) and offset (zw).
uniform vec4 uTexST;

out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;

void main() {
  vec3 world = (uModel * vec4(aPosition, 1.0)).xyz;
  float ahead = max(world.z - uBend.y, 0.0);
  world.x += uBend.x * ahead * ahead;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uTexST.xy + uTexST.zw;
  vColor = aColor;
  gl_Position = uViewProj * vec4(world, 1.0);
}
