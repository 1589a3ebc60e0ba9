// The model reader's internal passes: the counting pass and the storing pass
// over one open OBJ file, and the MTL library reader. Only glmReadOBJ calls
// them; each returns the failure that ends reading, if any.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/report.h"
#include "model/objmodel.h"

// Counts positions, normals, texture coordinates and triangles (also per
// group), creates the groups and reads every material library it meets.
std::optional<Failure> glmFirstPass(ObjModel& model, std::FILE* file);

// Stores the elements into the arrays sized by the counting pass, files every
// triangle under its group and binds materials to groups. Unknown material
// names are reported through notes and reading goes on.
std::optional<Failure> glmDataPass(ObjModel& model, std::FILE* file, std::vector<Message>& notes);

// Reads the library name, relative to the directory of model.path, and
// replaces the model's material table with it.
std::optional<Failure> glmReadMTL(ObjModel& model, const std::string& name);

// Creates a group with the given name at the head of the group list.
ObjGroup& glmAddGroup(ObjModel& model, const std::string& name);

// Failure messages shared by the passes.
Failure objFailure(const std::string& text, Stream stream = Stream::err);
Failure overlongTokenFailure(const char* reader, const std::string& path);
Failure changedWhileReadFailure(const std::string& path);
