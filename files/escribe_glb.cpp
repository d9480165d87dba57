// ---------------------------------------------------------------------------
// EscribeGlb: glTF 2.0 binary through tinygltf; one buffer holding the
// positions, the normals and the indices, one buffer view and accessor each;
// one material.
// ---------------------------------------------------------------------------
#include "binario.h"
#include "mallas.h"
#include "nombres.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Turns a mesh into a one-mesh, one-node glTF scene and serialises it to memory before anything
// goes to the output stream. EscribeGlb copies positions, normals and indices back to back into
// buffer 0; Vista marks a byte range of that buffer and Accesor says how to read it, each
// returning the index that the next object refers to. Objects link by position in the model's
// vectors, so the literal zeros hold only while one of each is added.
int Vista(tinygltf::Model& g, std::size_t desde, std::size_t largo, int destino) {
    tinygltf::BufferView v;
    v.buffer = 0;
    v.byteOffset = desde;
    v.byteLength = largo;
    v.target = destino;
    g.bufferViews.push_back(v);
    return int(g.bufferViews.size() - 1);
}

// The count is of elements, not bytes or components: a VEC3 accessor over 48 bytes of floats has
// 4. The accessor's own byte offset stays at its default of 0, so the view must begin at the first
// element.
int Accesor(tinygltf::Model& g, int vista, int componente, int tipo, std::size_t cuantos) {
    tinygltf::Accessor a;
    a.bufferView = vista;
    a.componentType = componente;
    a.type = tipo;
    a.count = cuantos;
    g.accessors.push_back(a);
    return int(g.accessors.size() - 1);
}

// One 8-bit sRGB channel (the low byte of c) as a linear value.
double Lineal(std::uint32_t c) {
    const double v = double(c & 0xFF) / 255;
    // 10/255 = 0.039 is under the threshold and gives about 0.0030; 128/255 = 0.502 takes the
    // power branch and gives about 0.216.
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

} // namespace

void EscribeGlb(std::ostream& out, const MallaTriangulos& malla, const Objeto& objeto) {
    const std::size_t V = malla.Vertices(), F = malla.Triangulos();
    // An accessor counts at least one element.
    if (F == 0) throw ErrorArchivo("the mesh has no faces for a glTF file");
    const std::size_t bPos = 12 * V, bInd = 12 * F;
    // A pattern's colours: COLOR_0, linear floats, after the indices.
    const bool colores = malla.Colores.size() == 3 * V;
    const std::size_t bCol = colores ? bPos : 0;
    if (2 * bPos + bInd + bCol > std::numeric_limits<std::uint32_t>::max())
        throw ErrorArchivo("the mesh is too large for a glTF binary file");

    tinygltf::Model g;
    g.asset.version = "2.0";
    g.asset.generator = "Conchwright";
    tinygltf::Buffer buffer;
    buffer.data.resize(2 * bPos + bInd + bCol);
    std::memcpy(buffer.data.data(), malla.Posiciones.data(), bPos);
    std::memcpy(buffer.data.data() + bPos, malla.Normales.data(), bPos);
    std::memcpy(buffer.data.data() + 2 * bPos, malla.Indices.data(), bInd);
    for (std::size_t k = 0; colores && k < 3 * V; ++k) {
        const float c = float(Lineal(malla.Colores[k]));
        std::memcpy(buffer.data.data() + 2 * bPos + bInd + 4 * k, &c, 4);
    }
    static_assert(std::endian::native == std::endian::little, "glTF buffers are little-endian");
    g.buffers.push_back(std::move(buffer));

    const int posicion = Accesor(g, Vista(g, 0, bPos, TINYGLTF_TARGET_ARRAY_BUFFER),
                                 TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, V);
    const int normal = Accesor(g, Vista(g, bPos, bPos, TINYGLTF_TARGET_ARRAY_BUFFER),
                               TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, V);
    const int indices = Accesor(g, Vista(g, 2 * bPos, bInd, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                                TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, 3 * F);
    // POSITION must carry its bounds.
    std::vector<double> lo(3, std::numeric_limits<double>::max()), hi(3, -lo[0]);
    for (std::size_t v = 0; v < V; ++v)
        for (int e = 0; e < 3; ++e) {
            lo[e] = std::min(lo[e], double(malla.Posiciones[3 * v + e]));
            hi[e] = std::max(hi[e], double(malla.Posiciones[3 * v + e]));
        }
    g.accessors[posicion].minValues = lo;
    g.accessors[posicion].maxValues = hi;
    const int color = colores ? Accesor(g, Vista(g, 2 * bPos + bInd, bCol,
                                                 TINYGLTF_TARGET_ARRAY_BUFFER),
                                        TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, V)
                              : -1;

    // The colour is sRGB; glTF's base colour factor is linear.
    tinygltf::Material material;
    material.name = TextoSeguro(objeto.Nombre);
    material.pbrMetallicRoughness.baseColorFactor = {
        Lineal(objeto.Color >> 16), Lineal(objeto.Color >> 8), Lineal(objeto.Color), 1};
    // The vertex colours multiply the factor: white lets them show as they are.
    if (colores) material.pbrMetallicRoughness.baseColorFactor = {1, 1, 1, 1};
    material.pbrMetallicRoughness.metallicFactor = 0;
    material.pbrMetallicRoughness.roughnessFactor = 0.5;
    g.materials.push_back(material);

    tinygltf::Primitive p;
    p.material = 0;
    p.attributes["POSITION"] = posicion;
    p.attributes["NORMAL"] = normal;
    if (colores) p.attributes["COLOR_0"] = color;
    p.indices = indices;
    p.mode = TINYGLTF_MODE_TRIANGLES;
    tinygltf::Mesh mesh;
    mesh.name = material.name;
    mesh.primitives.push_back(p);
    g.meshes.push_back(mesh);
    tinygltf::Node nodo;
    nodo.mesh = 0;
    nodo.name = material.name;
    g.nodes.push_back(nodo);
    tinygltf::Scene escena;
    escena.nodes.push_back(0);
    g.scenes.push_back(escena);
    g.defaultScene = 0;

    // Straight into out: a stream of its own would copy the whole file once
    // more, and grow to it.
    tinygltf::TinyGLTF escritor;
    if (!escritor.WriteGltfSceneToStream(&g, out, false, true))
        throw ErrorArchivo("cannot form the glTF file");
    if (!out) throw ErrorArchivo("cannot write the file");
}
