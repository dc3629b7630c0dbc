precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D u_normalMap;
uniform float u_time;
void main() {
    // Shows the normal map where the sprite is opaque.
    vec4 base = texture2D(u_texture, v_texCoord);
    gl_FragColor = vec4(texture2D(u_normalMap, v_texCoord).rgb, 1.0) * base.a * (u_time >= 0.0 ? 1.0 : 0.0);
}
