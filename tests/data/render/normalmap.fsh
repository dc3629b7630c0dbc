precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D u_normalMap;
void main() {
    // Red and green from the normal map, blue from the red of the node's own
    // picture: both samplers must hold their own texture.
    vec4 base = texture2D(u_texture, v_texCoord);
    gl_FragColor = vec4(texture2D(u_normalMap, v_texCoord).rg, base.r, 1.0) * base.a;
}
