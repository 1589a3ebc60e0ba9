// OBJ and MTL text for a generator mesh: positions, texture coordinates and
// normals sharing one index, faces written v/t/n, one g + usemtl per group.
#pragma once

#include <string>

#include "tools/assetgen/mesh.h"

// The OBJ file; it names its material library as mtlName (same folder).
std::string objText(const Mesh& mesh, const std::string& title, const std::string& mtlName);

// The MTL file: one newmtl block per material, a line "F" alone for furred ones.
std::string mtlText(const Mesh& mesh, const std::string& title);
