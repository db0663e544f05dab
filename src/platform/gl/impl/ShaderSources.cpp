// The GLSL of the renderer, one source per program in the common subset of GLSL 3.30 core and
// GLSL ES 3.00. Rules that keep it so: float literals always with a point (ES has no implicit
// int-to-float), `in`/`out` with explicit locations, texture() and textureSize() only, no sampler
// bindings in layout(), `flat` for values constant over a primitive, and no reserved words (half).
#include "platform/gl/ShaderLibrary.h"

#include "platform/gl/impl/GlProgram.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace verdant {

namespace {

// Fog of the 3D scene, shared by the lit and unlit programs; mirrors RenderSettings::FogVisibility.
constexpr const char* kFogFunction = R"(
uniform vec4 uFog;       // x: mode (0 off, 1 linear, 2 exponential, 3 exponential squared), y: density, z: start, w: end
uniform vec3 uFogColor;
uniform vec3 uCameraPosition;

float FogVisibility(float d) {
    if (uFog.x < 0.5) return 1.0;
    if (uFog.x < 1.5) {
        float span = uFog.w - uFog.z;
        if (span <= 0.0) return d < uFog.w ? 1.0 : 0.0;
        return clamp((uFog.w - d) / span, 0.0, 1.0);
    }
    float k = uFog.y * d;
    return uFog.x < 2.5 ? exp(-k) : exp(-k * k);
}
)";

// The matrix comes as three rows, so each world coordinate is one dot product, and the fourth row
// is taken as 0, 0, 0, 1. s2 holds the squared length of each column. With a scale of (2, 1, 1)
// and no rotation, the normal (1, 1, 0) becomes (0.25, 1, 0) after the division and (0.5, 1, 0)
// after the rows, the direction the inverse transpose gives. The floor of 1e-12 avoids a division
// by zero on an axis scaled to nothing. vNormal is not unit length here; the fragment stage
// normalises it.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aRow0;   // the instance's local-to-world matrix, row by row
layout(location = 5) in vec4 aRow1;
layout(location = 6) in vec4 aRow2;
layout(location = 7) in vec4 aExtra;  // x: receives shadows
layout(location = 8) in vec4 aTint;   // the instance's material colour

uniform mat4 uViewProj;
uniform vec4 uUvTransform;  // xy: tiling, zw: offset of the main texture

out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out float vReceiveShadows;

void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p));
    // Normals take the inverse transpose; for a rotation times a scale that is the matrix with each
    // column divided by its squared length, which needs no inverse per vertex.
    vec3 s2 = aRow0.xyz * aRow0.xyz + aRow1.xyz * aRow1.xyz + aRow2.xyz * aRow2.xyz;
    vec3 m = aNormal / max(s2, vec3(1e-12));
    vNormal = vec3(dot(aRow0.xyz, m), dot(aRow1.xyz, m), dot(aRow2.xyz, m));
    vWorldPos = world;
    vColor = aColor * aTint;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vReceiveShadows = aExtra.x;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Expects kFogFunction in front, which declares uFogColor, uCameraPosition and FogVisibility. The
// shadow scales only the sun's term, so ambient light stays: at strength 0.7 a fully shadowed
// point keeps 0.3 of its sunlight. Surfaces turned away from the sun skip the map reads. At c.x =
// 0.95 the edge value is 0.9 and the fade 0.5, halfway back to unshadowed. The four-tap filter
// reads one texel to each side diagonally (0.5 * 2.0). Emission is added after the lighting, so
// shadow cannot dim it, and fog comes last so that it covers both.
constexpr const char* kLitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in float vReceiveShadows;

uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec3 uEmission;
uniform float uUnlit;
uniform float uAlphaCutoff;     // below 0: no cut-out
uniform vec3 uSunDirection;     // toward the sun
uniform vec3 uSunColor;         // colour times intensity; black without a sun
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform float uAmbientFlat;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;     // world to shadow-map coordinates (0..1)
uniform vec4 uShadowParams;     // x: strength (0: none), y: texel in uv, z: normal offset in metres,
                                // w: filter (0: nine taps, 1: four, 2: one)

layout(location = 0) out vec4 fragColor;

float SunShadow(vec3 n) {
    if (uShadowParams.x <= 0.0 || vReceiveShadows < 0.5) return 1.0;
    vec4 sp = uShadowMatrix * vec4(vWorldPos + n * uShadowParams.z, 1.0);
    vec3 c = sp.xyz / sp.w;
    if (c.z >= 1.0) return 1.0;
    vec2 edge = abs(c.xy - vec2(0.5)) * 2.0;
    float fade = smoothstep(0.8, 1.0, max(edge.x, edge.y));  // shadows fade out at the map's border
    if (fade >= 1.0) return 1.0;
    float lit = 0.0;
    if (uShadowParams.w > 1.5) {
        lit = texture(uShadowMap, c);  // one tap: the sampler's own 2 x 2 comparison filter
    } else if (uShadowParams.w > 0.5) {
        for (int i = 0; i < 4; ++i) {
            vec2 o = vec2(float(i & 1), float(i >> 1)) - vec2(0.5);
            lit += texture(uShadowMap, vec3(c.xy + o * 2.0 * uShadowParams.y, c.z));
        }
        lit *= 0.25;
    } else {
        for (int y = -1; y <= 1; ++y) {
            for (int x = -1; x <= 1; ++x) {
                lit += texture(uShadowMap, vec3(c.xy + vec2(float(x), float(y)) * uShadowParams.y, c.z));
            }
        }
        lit /= 9.0;
    }
    lit = mix(lit, 1.0, fade);
    return mix(1.0, lit, uShadowParams.x);
}

void main() {
    vec4 albedo = uColor * vColor * texture(uMainTex, vUv);
    if (albedo.a < uAlphaCutoff) discard;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 color = albedo.rgb;
    if (uUnlit < 0.5) {
        vec3 ambient = uAmbientFlat > 0.5 ? uAmbientSky
                     : (n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y));
        float ndl = max(dot(n, uSunDirection), 0.0);
        float shadow = ndl > 0.0 ? SunShadow(n) : 1.0;
        color = albedo.rgb * (ambient + uSunColor * (ndl * shadow));
    }
    color += uEmission;
    color = mix(uFogColor, color, FogVisibility(distance(vWorldPos, uCameraPosition)));
    fragColor = vec4(color, albedo.a);
}
)";

// Attribute locations 0 and 4 to 6 mean the same here as in kLitVertex, and the rows are applied
// in the same way, so casters land where the lit pass draws them. The two must change together. No
// uv is passed on, so each triangle enters the map whole, whatever its texture's alpha.
constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aRow0;
layout(location = 5) in vec4 aRow1;
layout(location = 6) in vec4 aRow2;

uniform mat4 uViewProj;

void main() {
    vec4 p = vec4(aPosition, 1.0);
    gl_Position = uViewProj * vec4(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p), 1.0);
}
)";

// Depth is written without any help from the shader, so the body stays empty and declares no
// colour output. The stage is still present because GLSL ES programs need one.
constexpr const char* kShadowFragment = R"(
void main() {}
)";

// The corners come from gl_VertexID alone, so the draw needs no vertex attributes, just three
// vertices counted from 0. Index 1 gives (2, 0) before scaling and so (3, -1); index 2 gives (0,
// 2) and so (-1, 3). With z equal to w the depth is 1.0, the farthest value, so on a depth buffer
// cleared to 1 the sky shows only if the depth test accepts equal values.
constexpr const char* kSkyVertex = R"(
out vec2 vNdc;

void main() {
    // One triangle covering the screen: corners (-1, -1), (3, -1), (-1, 3), on the far plane.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Paints in layers along the pixel's view ray: gradient, stars, moon, sun, clouds, then fog, so
// clouds cover the sun and fog covers everything. With the equator at 0 and smoothness 0.1, the
// sky colour is full from height 0.1 up and the ground colour from -0.05 down. Stars live in unit
// cells of the direction times 80, and only cells hashing above 0.9 have one; their brightness
// varies by cell, not over time. The divisor 0.9375 is the sum of the four noise weights, which
// keeps Clouds within 0 to 1. Adding 0.12 to h keeps the cloud coordinates finite at the horizon.
constexpr const char* kSkyFragment = R"(
in vec2 vNdc;

uniform mat4 uInverseViewProj;
uniform vec3 uCameraPosition;
uniform vec3 uSkyColor;
uniform vec3 uEquatorColor;
uniform vec3 uGroundColor;
uniform vec2 uEquator;          // height, smoothness
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec2 uSun;              // size (radians), intensity
uniform vec3 uMoonDirection;
uniform vec3 uMoonColor;
uniform vec2 uMoon;             // size, intensity
uniform vec3 uStars;            // intensity, size, rotation (radians)
uniform vec3 uClouds;           // intensity (0: none), speed, time in seconds
uniform vec3 uCloudsColor;
uniform vec2 uSkyFog;           // on, height
uniform vec3 uFogColor;

layout(location = 0) out vec4 fragColor;

float Hash3(vec3 p) {
    p = fract(p * 0.3183099 + vec3(0.1, 0.2, 0.3));
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

float Hash2(vec2 p) {
    p = fract(p * vec2(0.3183099, 0.3678794) + vec2(0.1, 0.7));
    p *= 17.0;
    return fract(p.x * p.y * (p.x + p.y));
}

float Noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash2(i), Hash2(i + vec2(1.0, 0.0)), u.x),
               mix(Hash2(i + vec2(0.0, 1.0)), Hash2(i + vec2(1.0, 1.0)), u.x), u.y);
}

float Clouds(vec2 p) {
    float sum = 0.0;
    float amp = 0.5;
    for (int i = 0; i < 4; ++i) {
        sum += amp * Noise(p);
        p = p * 2.03 + vec2(1.7, 9.2);
        amp *= 0.5;
    }
    return sum / 0.9375;
}

float Disc(vec3 d, vec3 toward, float size) {
    float angle = acos(clamp(dot(d, toward), -1.0, 1.0));
    return 1.0 - smoothstep(size * 0.8, max(size, 1e-4), angle);
}

void main() {
    vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 d = normalize(far.xyz / far.w - uCameraPosition);
    float h = d.y;
    float e = uEquator.x;
    float s = max(uEquator.y, 0.001);
    vec3 col = mix(uEquatorColor, uSkyColor, smoothstep(e, e + s, h));
    col = mix(col, uGroundColor, 1.0 - smoothstep(e - s * 0.5, e, h));
    float aboveHorizon = smoothstep(-0.02, 0.02, h);

    if (uStars.x > 0.0) {
        float c = cos(uStars.z);
        float sn = sin(uStars.z);
        vec3 r = vec3(c * d.x - sn * d.z, d.y, sn * d.x + c * d.z);
        vec3 p = r * 80.0;
        vec3 cell = floor(p);
        float pick = Hash3(cell);
        if (pick > 0.9) {
            vec3 centre = cell + vec3(0.5) + (vec3(Hash3(cell + 1.7), Hash3(cell + 3.1), Hash3(cell + 5.3)) - 0.5) * 0.5;
            float size = mix(0.08, 0.5, clamp(uStars.y, 0.0, 1.0));
            float star = 1.0 - smoothstep(0.0, size, length(p - centre));
            float twinkle = 0.5 + 0.5 * Hash3(cell + 9.2);
            col += vec3(star * twinkle * uStars.x * smoothstep(0.0, 0.2, h));
        }
    }

    if (uMoon.y > 0.0) {
        float moon = Disc(d, uMoonDirection, uMoon.x) * aboveHorizon;
        float halo = pow(max(dot(d, uMoonDirection), 0.0), 64.0) * 0.15 * aboveHorizon;
        col = mix(col, uMoonColor, clamp(moon * uMoon.y, 0.0, 1.0)) + uMoonColor * (halo * uMoon.y);
    }

    if (uSun.y > 0.0) {
        float cs = max(dot(d, uSunDirection), 0.0);
        float sun = Disc(d, uSunDirection, uSun.x) * aboveHorizon;
        float glow = (pow(cs, 6.0) * 0.2 + pow(cs, 120.0) * 0.5) * uSun.y;
        col += uSunColor * glow * (0.3 + 0.7 * aboveHorizon);
        col = mix(col, uSunColor * 1.2 + vec3(0.3), clamp(sun * uSun.y, 0.0, 1.0));
    }

    if (uClouds.x > 0.0 && h > 0.0) {
        vec2 uv = d.xz / (h + 0.12) * 1.2 + vec2(1.0, 0.3) * (uClouds.y * uClouds.z);
        float cover = clamp(uClouds.x, 0.0, 1.0);
        float n = Clouds(uv);
        float a = smoothstep(1.0 - cover, 1.0 - cover + 0.3, n) * smoothstep(0.0, 0.12, h);
        vec3 lit = uCloudsColor * (0.8 + 0.2 * smoothstep(0.3, 1.0, n));
        col = mix(col, lit, a * 0.9);
    }

    if (uSkyFog.x > 0.5) col = mix(uFogColor, col, smoothstep(0.0, max(uSkyFog.y, 0.001), h));
    fragColor = vec4(col, 1.0);
}
)";

// Moves the vertex in clip space along its projected normal, so the rim has the same width in
// pixels at any distance. The visible range is 2 units wide, hence 2.0 / uViewport, and the factor
// clip.w cancels the later perspective divide. For a width of 3, a viewport 600 pixels high and a
// normal pointing straight up, the shift is 0.01 units, which is 3 pixels. A normal pointing along
// the view has no direction on screen, so below 1e-6 the vertex stays put instead of dividing by
// nearly zero.
constexpr const char* kOutlineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;  // smoothed across hard edges, so the shell has no cracks

uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec2 uViewport;
uniform float uWidth;                  // pixels the shell stands out; 0 for the mask pass

void main() {
    vec4 clip = uViewProj * (uModel * vec4(aPosition, 1.0));
    vec4 clipNormal = uViewProj * vec4(mat3(uModel) * aNormal, 0.0);
    float len = length(clipNormal.xy);
    if (len > 1e-6 && uWidth > 0.0) clip.xy += clipNormal.xy / len * uWidth * 2.0 / uViewport * clip.w;
    gl_Position = clip;
}
)";

// One flat colour with neither lighting nor fog, so a rim does not fade with distance.
constexpr const char* kOutlineFragment = R"(
uniform vec4 uColor;
layout(location = 0) out vec4 fragColor;

void main() { fragColor = uColor; }
)";

// There is no model matrix: positions must already be in world space. Locations 1 and 2 are uv and
// colour here, unlike in kLitVertex, so the two programs cannot share a vertex layout. The uv
// transform also applies to glyphs, whose coordinates are atlas pixels, so text needs a tiling of
// 1 and an offset of 0 to hit its glyphs.
constexpr const char* kUnlitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

uniform mat4 uViewProj;
uniform vec4 uUvTransform;

out vec3 vWorldPos;
out vec2 vUv;
out vec4 vColor;

void main() {
    vWorldPos = aPosition;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

constexpr const char* kUnlitFragment = R"(
in vec3 vWorldPos;
in vec2 vUv;
in vec4 vColor;

uniform sampler2D uTex;
uniform vec4 uColor;
uniform float uMode;   // 0: texture, 1: glyph coverage (uv in atlas pixels), 2: soft round dot

layout(location = 0) out vec4 fragColor;

void main() {
    vec4 c = uColor * vColor;
    if (uMode < 0.5) {
        c *= texture(uTex, vUv);
    } else if (uMode < 1.5) {
        c.a *= texture(uTex, vUv / vec2(textureSize(uTex, 0))).r;
    } else {
        c.a *= 1.0 - smoothstep(0.25, 0.5, length(vUv - vec2(0.5)));
    }
    if (c.a <= 0.004) discard;
    c.rgb = mix(uFogColor, c.rgb, FogVisibility(distance(vWorldPos, uCameraPosition)));
    fragColor = c;
}
)";

// The UI's quads. One program per kind of quad (UI_KIND, defined in front of the fragment stage
// when the program is built; the plain flat colour without it), so that a software rasteriser, which
// shades every branch of a shader for every pixel, pays only for what the quad needs: the inside of
// a rounded panel is drawn as a plain quad, only its rim and corners compute the rounded edge.
// Clipping happens on the CPU (the quads are cut to the visible rectangle), and pixels that come out
// fully transparent blend to what was there, so no kind needs to discard.
constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;  // screen pixels from the lower-left corner
layout(location = 1) in vec2 aUv;        // texture uv, or atlas pixels for glyphs
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;     // pixels from the shape's centre
layout(location = 4) in vec4 aShape;     // half width, half height, corner radius or fill, unused

uniform vec2 uViewport;

out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vShape;

void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// UI_KIND: 0 flat colour, 1 textured, 2 glyph, 3 rounded, 4 rounded textured, 5 radial fill,
// 6 radial fill textured.
constexpr const char* kUiFragment = R"(
#ifndef UI_KIND
#define UI_KIND 0
#endif
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vShape;

uniform sampler2D uTex;
uniform sampler2D uAtlas;

layout(location = 0) out vec4 fragColor;

void main() {
    vec4 c = vColor;
#if UI_KIND == 2
    c.a *= texture(uAtlas, vUv / vec2(textureSize(uAtlas, 0))).r;
#elif UI_KIND == 1 || UI_KIND == 4 || UI_KIND == 6
    c *= texture(uTex, vUv);
#endif
#if UI_KIND == 3 || UI_KIND == 4
    vec2 halfSize = vShape.xy;
    float r = min(vShape.z, min(halfSize.x, halfSize.y));
    vec2 q = abs(vLocal) - halfSize + vec2(r);
    float dist = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
    c.a *= clamp(0.5 - dist, 0.0, 1.0);
#elif UI_KIND == 5 || UI_KIND == 6
    float a = atan(vLocal.x, vLocal.y);  // 0 straight up, growing clockwise
    if (a < 0.0) a += 6.2831853;
    float t = a / 6.2831853;
    if (vShape.z < 0.0) t = 1.0 - t;
    if (t > abs(vShape.z)) c.a = 0.0;
#endif
    fragColor = c;
}
)";

// Draws the 3D view's texture over the whole frame, scaled up with bilinear filtering and, with
// uEdge on, with its stair-stepped edges smoothed. Cheap enough for a software rasteriser: the
// brightness change across each 2 x 2 block of pixels (the screen-space derivatives, which come with
// the block being shaded together) finds the edges, so a flat pixel costs one texture read; on an
// edge the colour is blended with two reads along the edge, which evens out its steps.
constexpr const char* kPostVertex = R"(
out vec2 vUv;

void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kPostFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;   // one texel of the 3D view in uv
uniform float uEdge;   // 1: smooth edges

layout(location = 0) out vec4 fragColor;

void main() {
    vec3 centre = texture(uScene, vUv).rgb;
    float luma = dot(centre, vec3(0.299, 0.587, 0.114));
    vec2 gradient = vec2(dFdx(luma), dFdy(luma));  // outside the branch: derivatives need the whole block
    float strength = abs(gradient.x) + abs(gradient.y);
    if (uEdge < 0.5 || strength < 0.08) {
        fragColor = vec4(centre, 1.0);
        return;
    }
    vec2 along = normalize(vec2(-gradient.y, gradient.x)) * uTexel;
    vec3 a = texture(uScene, vUv + along).rgb;
    vec3 b = texture(uScene, vUv - along).rgb;
    fragColor = vec4(0.5 * centre + 0.25 * (a + b), 1.0);
}
)";

// Owns the joined fragment texts together with the table built from them. Members are initialised
// in the order they are declared, so both strings exist when the constructor body takes their
// c_str(), and they are destroyed after the list. Keep them declared above it.
struct Storage {
    // The fog text goes first because GLSL needs a function and its uniforms declared before they
    // are used. Neither part has a version line, as that must come ahead of both.
    std::string litFragment = std::string(kFogFunction) + kLitFragment;
    std::string unlitFragment = std::string(kFogFunction) + kUnlitFragment;
    std::vector<ShaderSource> list;
    Storage() {
        // The first field is the key FindShaderSource looks for, and the first match wins, so
        // names must be unique. The ui entry defines no UI_KIND, so as it stands here its fragment
        // stage falls back to kind 0, the flat colour.
        list = {
            {"lit", kLitVertex, litFragment.c_str()},
            {"shadow", kShadowVertex, kShadowFragment},
            {"sky", kSkyVertex, kSkyFragment},
            {"outline", kOutlineVertex, kOutlineFragment},
            {"unlit", kUnlitVertex, unlitFragment.c_str()},
            {"ui", kUiVertex, kUiFragment},
            {"post", kPostVertex, kPostFragment},
        };
    }
};

// The table is built on the first call, which C++ guarantees happens once even with several
// threads, and which avoids depending on the initialisation order of other globals. It then stays
// in place, so the references and pointers handed out below remain valid until the program shuts
// down.
const Storage& Sources() {
    static const Storage storage;
    return storage;
}

}  // namespace

const std::vector<ShaderSource>& ShaderSources() { return Sources().list; }

// A linear search by exact, case-sensitive text, which is enough for a table this short. The
// result points into the static table, so the caller must not free it; an unknown name gives null,
// which callers have to check.
const ShaderSource* FindShaderSource(std::string_view name) {
    for (const ShaderSource& s : ShaderSources()) {
        if (name == s.name) return &s;
    }
    return nullptr;
}

std::string_view VersionHeader(GlslDialect dialect) {
    if (dialect == GlslDialect::Es300) {
        // ES fragment shaders have no default precision for floats, and sampler2DShadow has none
        // in either stage, so without these lines the lit program would not compile there.
        // Integers are raised to highp as well, since fragment shaders default to mediump.
        return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
    }
    return "#version 330 core\n";
}

// GLSL wants the version line ahead of everything but blanks and comments, so the body must not
// bring its own; CheckEsPortability reports one that does.
std::string WithVersionHeader(std::string_view body, GlslDialect dialect) {
    std::string out(VersionHeader(dialect));
    out += body;
    return out;
}

// A plain text search, not a parser, so it needs no GL context and can check a source for ES on a
// desktop machine. Pass the body without its header, or the version line itself is reported.
// Messages are grouped by banned word, with half last, not sorted by line.
std::vector<std::string> CheckEsPortability(std::string_view source) {
    // Comments may say anything: blank them out (keeping the line breaks, for the line numbers).
    std::string body(source);
    // Testing i + 1 against the size keeps the look at the next character inside the text, and
    // also handles an empty source, where size() - 1 would wrap round to a huge number.
    for (size_t i = 0; i + 1 < body.size(); ++i) {
        if (body[i] == '/' && body[i + 1] == '/') {
            for (; i < body.size() && body[i] != '\n'; ++i) body[i] = ' ';
        } else if (body[i] == '/' && body[i + 1] == '*') {
            // The search starts after the opening two characters, so the star of the opening mark
            // cannot also serve as the closing one. A comment that is never closed is blanked to
            // the end of the text.
            size_t end = body.find("*/", i + 2);
            end = end == std::string::npos ? body.size() : end + 2;
            for (; i < end; ++i) {
                if (body[i] != '\n') body[i] = ' ';
            }
        }
    }
    struct Banned {
        const char* token;
        const char* why;
    };
    // Tokens match anywhere, even inside longer names: sampler1D also catches sampler1DArray, and
    // a variable called doubleSided would be reported as double precision. The size must equal the
    // number of entries: a larger one would leave null tokens at the end for find() to read, a
    // smaller one does not compile.
    static constexpr std::array<Banned, 17> kBanned = {{
        {"texture2D", "texture2D() (use texture())"},
        {"texture3D", "texture3D() (use texture())"},
        {"textureCube(", "textureCube() (use texture())"},
        {"shadow2D", "shadow2D() (use texture())"},
        {"gl_FragColor", "gl_FragColor (declare an out variable)"},
        {"gl_FragData", "gl_FragData (declare an out variable)"},
        {"attribute ", "attribute (use in)"},
        {"varying ", "varying (use in/out)"},
        {"double", "double precision"},
        {"dvec", "double vectors"},
        {"noperspective", "noperspective interpolation"},
        {"#extension", "extensions"},
        {"#version", "a version line inside the body"},
        {"gl_ClipDistance", "clip distances"},
        {"layout(binding", "sampler bindings in layout()"},
        {"subroutine", "subroutines"},
        {"sampler1D", "1D textures"},
    }};
    std::vector<std::string> problems;
    auto lineOf = [&](size_t pos) { return 1 + std::count(body.begin(), body.begin() + static_cast<long>(pos), '\n'); };
    for (const Banned& b : kBanned) {
        // Resuming one character further on finds each occurrence, so a word used twice on a line
        // gives two messages.
        for (size_t pos = body.find(b.token); pos != std::string::npos; pos = body.find(b.token, pos + 1)) {
            problems.push_back(std::string(b.why) + " at line " + std::to_string(lineOf(pos)));
        }
    }
    // "half" is reserved in both dialects' future-use list and rejected by some ES compilers.
    for (size_t pos = body.find("half"); pos != std::string::npos; pos = body.find("half", pos + 1)) {
        // Unlike the tokens above, half must stand alone: halfSize in kUiFragment is legal and
        // passes because a letter follows. The test for position 0 comes first so that the
        // character before the text is never read. The cast is needed because isalnum is undefined
        // for negative char values.
        bool startOk = pos == 0 || !(std::isalnum(static_cast<unsigned char>(body[pos - 1])) || body[pos - 1] == '_');
        // A match that ends the text has no following character, so the size is tested before that
        // character is read.
        bool endOk = pos + 4 >= body.size() ||
                     !(std::isalnum(static_cast<unsigned char>(body[pos + 4])) || body[pos + 4] == '_');
        if (startOk && endOk) problems.push_back("the reserved word half at line " + std::to_string(lineOf(pos)));
    }
    // An empty list means that none of these words was found, not that the source compiles;
    // CompileAllShaders tests that.
    return problems;
}

// Carries on after a failure, so one call reports each program of the table that does not build,
// with its name in front. An empty result means they all built for the current dialect; the other
// dialect is not tried.
std::vector<std::string> CompileAllShaders() {
    std::vector<std::string> failures;
    for (const ShaderSource& s : ShaderSources()) {
        // The program and the error text are local to each pass, so nothing built here is kept for
        // drawing and no message carries over to the next program.
        GlProgram program;
        std::string error;
        if (!program.Build(s, CurrentDialect(), &error)) failures.push_back(std::string(s.name) + ": " + error);
    }
    return failures;
}

}  // namespace verdant
