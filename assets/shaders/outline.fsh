// Lays a line of colour under the picture, round its shape. The picture needs a transparent margin for it.
uniform sampler2D u_texture;
uniform float outlineColor_x;  // red, green and blue, 0 to 255
uniform float outlineColor_y;
uniform float outlineColor_z;
uniform float u_radius;     // the line's width, as a share of the texture
uniform float u_threshold;  // its hardness: how fast it turns opaque with the shape's share of the surroundings
varying vec4 v_color;
varying vec2 v_texCoord;

void main() {
    float near = 0.0;
    for (int tap = 0; tap < 8; ++tap) {
        float angle = radians(45.0) * float(tap);
        near += texture2D(u_texture, v_texCoord + u_radius * vec2(cos(angle), sin(angle))).a;
    }
    vec3 color = vec3(outlineColor_x, outlineColor_y, outlineColor_z) / 255.0;
    vec4 line = vec4(color, 1.0) * clamp(0.25 * near * u_threshold, 0.0, 1.0);
    vec4 picture = texture2D(u_texture, v_texCoord);
    gl_FragColor = (picture + line * (1.0 - picture.a)) * v_color;
}
