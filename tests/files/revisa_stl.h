// ---------------------------------------------------------------------------
// An exported STL as assimp reads it, its equal corners joined, checked by
// the mesh tests' edge counts.
// ---------------------------------------------------------------------------
#pragma once

#include "../mesh/topologia.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

// The file's one mesh revised; euler gets V - E + F (2 for genus 0).
inline Revision RevisaStl(const std::string& ruta, long* euler) {
    Assimp::Importer imp;
    const aiScene* s = imp.ReadFile(ruta, aiProcess_ValidateDataStructure);
    if (!s || s->mNumMeshes != 1) {
        ADD_FAILURE() << imp.GetErrorString();
        return {};
    }
    const aiMesh* a = s->mMeshes[0];
    // An STL's corners are one vertex where their positions are equal.
    std::map<std::array<float, 3>, std::uint32_t> vistos;
    std::vector<float> pos;
    std::vector<std::uint32_t> ind;
    for (unsigned f = 0; f < a->mNumFaces; ++f)
        for (unsigned k = 0; k < 3; ++k) {
            const aiVector3D& v = a->mVertices[a->mFaces[f].mIndices[k]];
            const auto [it, nuevo] =
                vistos.try_emplace({v.x, v.y, v.z}, std::uint32_t(vistos.size()));
            if (nuevo) pos.insert(pos.end(), {v.x, v.y, v.z});
            ind.push_back(it->second);
        }
    const Revision r = Revisa(pos, ind);
    *euler = long(vistos.size()) - long(r.aristas) + long(a->mNumFaces);
    return r;
}
