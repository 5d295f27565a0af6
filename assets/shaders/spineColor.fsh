// Scales red, green and blue. Colours are premultiplied, so none may exceed the alpha.
uniform sampler2D u_texture;
uniform float ratio_r;
uniform float ratio_g;
uniform float ratio_b;
varying vec4 v_color;
varying vec2 v_texCoord;

void main() {
    vec4 picture = texture2D(u_texture, v_texCoord);
    vec3 scaled = min(picture.rgb * vec3(ratio_r, ratio_g, ratio_b), picture.a);
    gl_FragColor = vec4(scaled, picture.a) * v_color;
}
