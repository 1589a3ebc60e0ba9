// furinspect model: its report on generated models, its failures, and its
// counts on a large exporter-style model checked against a plain count of the
// file's statements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include "model/tests/model_test_files.h"
#include "testsupport/program_run.h"

namespace {
// furinspect with args, run in folder.
ProgramRun furinspect(const TempFolder& folder, const std::vector<std::string>& args) {
  // Runs the furinspect binary at FURINSPECT_PATH with args passed unchanged and the folder's
  // path. It returns the exit status and everything written to out and err, which each test
  // compares whole or searches.
  return runToExit(FURINSPECT_PATH, args, folder.path.string());
}

// Worked counts: the quad "f 1 2 3 4" splits into 2 triangles and head adds 1, so 3. The groups
// are head, body and default, newest first, each keeping the blank after "g" in its name. The
// materials are coat and skin plus the default. Bounds run x 0..2, y 0..1, z -1..0. Scale is 2
// over the largest |lo|+|hi| of any axis, here 2/(0+2) = 1. Only body is furred, because coat
// carries the F line.
TEST(InspectModel, ReportsCountsGroupsBoundsAndScale) {
  TempFolder folder;
  folder.write("lib.mtl", "newmtl coat\nKd 1 0 0\nF\nnewmtl skin\n");
  const std::string obj = folder.write("dog.obj",
                                       "mtllib lib.mtl\n"
                                       "v 0 0 0\nv 2 0 0\nv 2 1 0\nv 0 1 -1\n"
                                       "vt 0 0\nvn 0 0 1\nvn 0 1 0\n"
                                       "g body\nusemtl coat\nf 1 2 3 4\n"
                                       "g head\nusemtl skin\nf 1 2 3\n");
  // Without --strict, furinspect reads the model as furview does; later tests compare this with
  // --strict.
  const ProgramRun run = furinspect(folder, {"model", obj});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "vertices: 4\n"
            "normals: 2\n"
            "texcoords: 1\n"
            "triangles: 3\n"
            "groups: 3\n"
            "materials: 3\n"
            "group \" head\": triangles 1, material skin, furred no\n"
            "group \" body\": triangles 2, material coat, furred yes\n"
            "group \"default\": triangles 0, material default, furred no\n"
            "bounds: 0 0 -1 2 1 0\n"
            "scale: 1\n");
}

// With --strict and no mtllib, materials is 0, so not even a default is counted, and every group
// is furred. The unknown usemtl gives the reader's own message on out, not on err. Scale: x spans
// 1..3, so 2/(1+3) = 0.5.
TEST(InspectModel, WithoutLibraryEveryGroupIsFurredAndUnknownMaterialsAreNoted) {
  TempFolder folder;
  const std::string obj =
      folder.write("plain.obj", "v 1 0 0\nv 3 1 1\nv 1 1 0\nusemtl none\nf 1 2 3\n");
  const ProgramRun run = furinspect(folder, {"model", "--strict", obj});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out,
            "glmFindMaterial():  can't find material \"none\".\n"
            "vertices: 3\n"
            "normals: 0\n"
            "texcoords: 0\n"
            "triangles: 1\n"
            "groups: 1\n"
            "materials: 0\n"
            "group \"default\": triangles 1, material (none), furred yes\n"
            "bounds: 1 0 0 3 1 1\n"
            "scale: 0.5\n");
}

TEST(InspectModel, ReadsAsFurviewDoesWhenTheLibraryIsMissing) {
  TempFolder folder;
  const std::string obj = folder.write("chair.obj",
                                       "mtllib chair.mtl\nv 1 0 0\nv 3 1 1\nv 1 1 0\ng seat\nusemtl wood\nf 1 2 3\n");
  const ProgramRun strict = furinspect(folder, {"model", "--strict", obj});
  EXPECT_EQ(strict.exitStatus, 1);
  EXPECT_EQ(strict.err, "glmReadMTL() failed: can't open material file \"" + folder.path.string() + "/chair.mtl\".\n");

  const ProgramRun run = furinspect(folder, {"model", obj});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.err, "furinspect: warning: can't open material file \"" + folder.path.string() +
                         "/chair.mtl\"; its materials are not used\n"
                         "furinspect: warning: " + obj + ":6: unknown material \"wood\"; its faces take the "
                         "default material\n");
  EXPECT_EQ(run.out,
            "vertices: 3\n"
            "normals: 0\n"
            "texcoords: 0\n"
            "triangles: 1\n"
            "groups: 2\n"
            "materials: 0\n"
            "group \" seat\": triangles 1, material (none), furred yes\n"
            "group \"default\": triangles 0, material (none), furred yes\n"
            "bounds: 1 0 0 3 1 1\n"
            "scale: 0.5\n");
}

// furview furs every face when no material carries the flag; the programs
// fur none of a library's faces then.
TEST(InspectModel, ReportsFurredFacesAsFurviewFursThem) {
  // Neither red nor green has an F line. Eased, the walls group splits at the material change into
  // two groups of the same name, and every group is furred.
  TempFolder folder;
  folder.write("lib.mtl", "newmtl red\nKd 1 0 0\nnewmtl green\nKd 0 1 0\n");
  const std::string obj = folder.write("walls.obj",
                                       "mtllib lib.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\n"
                                       "g walls\nusemtl red\nf 1 2 3\nf 1 3 2\nusemtl green\nf 1 2 3\n");
  const ProgramRun run = furinspect(folder, {"model", obj});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string groups =
      "group \" walls\": triangles 2, material red, furred yes\n"
      "group \" walls\": triangles 1, material green, furred yes\n"
      "group \"default\": triangles 0, material default, furred yes\n";
  // find rather than equality, so only the two count lines and the group lines are pinned here.
  EXPECT_NE(run.out.find("groups: 3\nmaterials: 3\n" + groups), std::string::npos) << run.out;

  // With --strict, walls stays one group with its last material, green, and nothing is furred.
  const ProgramRun strict = furinspect(folder, {"model", "--strict", obj});
  EXPECT_EQ(strict.exitStatus, 0) << strict.err;
  const std::string strictGroups =
      "group \" walls\": triangles 3, material green, furred no\n"
      "group \"default\": triangles 0, material default, furred no\n";
  EXPECT_NE(strict.out.find("groups: 2\nmaterials: 3\n" + strictGroups), std::string::npos) << strict.out;
}

// Both runs read the same inward tetrahedron. Only the eased run warns and turns the faces;
// --strict writes nothing on err. The eased run still counts all 4 triangles.
TEST(InspectModel, WarnsOfAModelWoundInwardAndCountsItTurned) {
  TempFolder folder;
  // A tetrahedron with every face wound inward.
  const std::string obj =
      folder.write("inward.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3\nf 1 4 2\nf 1 3 4\nf 2 4 3\n");
  const ProgramRun run = furinspect(folder, {"model", obj});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.err, "furinspect: warning: " + obj +
                         ": the faces are wound inward (inside out); turned outward so that the fur grows outside\n");
  EXPECT_NE(run.out.find("triangles: 4\n"), std::string::npos) << run.out;
  const ProgramRun strict = furinspect(folder, {"model", "--strict", obj});
  EXPECT_EQ(strict.err, "");
}

// With no v lines, bounds prints none and scale falls back to 1 instead of being derived from
// empty bounds.
TEST(InspectModel, AModelWithoutPositionsHasNoBoundsAndScale1) {
  TempFolder folder;
  const ProgramRun run = furinspect(folder, {"model", "--strict", folder.write("empty.obj", "# nothing\n")});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_NE(run.out.find("vertices: 0\n"), std::string::npos);
  EXPECT_NE(run.out.find("bounds: none\nscale: 1\n"), std::string::npos);
}

// One failure scenario for the parameterised test. name also labels the generated test, through
// PrintTo and the name generator at the end of the suite.
struct InspectFailureCase {
  const char* name;
  friend void PrintTo(const InspectFailureCase& c, std::ostream* os) { *os << c.name; }
  const char* obj;  // nullptr: the file does not exist
  int status;
  // Expected standard output, compared whole. expandAt is applied to it as to err, so "@" works
  // here too.
  const char* out;
  const char* err;  // "@" stands for the model path
  bool strict;      // read as the programs read it (--strict)
};

class InspectFailures : public testing::TestWithParam<InspectFailureCase> {};

TEST_P(InspectFailures, PrintTheReadersMessagesAndExitWithItsStatus) {
  const InspectFailureCase& c = GetParam();
  TempFolder folder;
  // A null obj leaves m.obj unwritten, so the path names a file that does not exist inside the
  // folder.
  const std::string path = c.obj ? folder.write("m.obj", c.obj) : (folder.path / "m.obj").string();
  // --strict goes before the path, in the order the usage line gives: model [--strict] FILE.obj.
  const ProgramRun run = furinspect(folder, c.strict ? std::vector<std::string>{"model", "--strict", path}
                                                     : std::vector<std::string>{"model", path});
  EXPECT_EQ(run.exitStatus, c.status);
  EXPECT_EQ(run.out, expandAt(c.out, path));
  EXPECT_EQ(run.err, expandAt(c.err, path));
}

// Strict failures print the reader's own messages: the unknown token goes to out with err empty,
// the others go to err. Eased, an unknown statement becomes a warning naming its model line, 2
// here. A file without triangles is refused with exit 1 after any warnings.
INSTANTIATE_TEST_SUITE_P(
    Inspect, InspectFailures,
    testing::Values(
        InspectFailureCase{"missing_file", nullptr, 1, "", "glmReadOBJ() failed: can't open data file \"@\".\n",
                           true},
        InspectFailureCase{"unknown_token", "v 0 0 0\nvp 1 1\n", 1, "glmFirstPass(): Unknown token \"vp\".\n", "",
                           true},
        InspectFailureCase{"bad_index", "v 0 0 0\nf 1 1 2\n", 1, "",
                           "glmReadOBJ() failed: face vertex index 2 out of range in \"@\" (1 vertices in the "
                           "file).\n",
                           true},
        // As furview reads it: the reader's failures, and models it refuses.
        InspectFailureCase{"missing_file_as_furview_reads_it", nullptr, 1, "",
                           "glmReadOBJ() failed: can't open data file \"@\".\n", false},
        InspectFailureCase{"bad_index_as_furview_reads_it", "v 0 0 0\nf 1 1 2\n", 1, "",
                           "glmReadOBJ() failed: face vertex index 2 out of range in \"@\" (1 vertices in the "
                           "file).\n",
                           false},
        InspectFailureCase{"no_triangles_as_furview_reads_it", "# nothing\n", 1, "",
                           "furinspect: @: no triangles to grow fur on\n", false},
        InspectFailureCase{"unknown_statement_and_no_faces_as_furview_reads_it", "v 0 0 0\nvp 1 1\n", 1, "",
                           "furinspect: warning: @:2: unknown statement \"vp\" skipped\n"
                           "furinspect: @: no triangles to grow fur on\n",
                           false}),
    [](const testing::TestParamInfo<InspectFailureCase>& info) { return std::string(info.param.name); });

// A missing FILE argument exits with 2, apart from the reader's failures, which exit with 1, and
// prints the usage line on err.
TEST(InspectModel, WithoutAFileItPrintsUsage) {
  TempFolder folder;
  const ProgramRun run = furinspect(folder, {"model"});
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_NE(run.err.find("furinspect model [--strict] FILE.obj"), std::string::npos);
}

// ---- a large model in the style of common exporters ------------------------

// Writes objects made of grids of quads (and triangles), each with its own
// positions, texture coordinates and normals, o/g/s/usemtl lines and a shared
// library; deterministic, no randomness.
std::string exporterStyleModel() {
  // Sizes: each of the 4 objects has 81 by 161 = 13041 positions, texture coordinates and normals.
  // Each has 80 by 160 = 12800 quads, so 25600 triangles per object and 102400 in all before the
  // closing pentagon adds 3.
  std::ostringstream obj;
  obj << "# Exported model\n# www.example.org\nmtllib big.mtl\n";
  const char* names[] = {"Body", "Head", "Tail", "Ears"};
  const char* materials[] = {"Fur", "Skin", "Fur", "Nose"};
  const int columns = 160;
  const int rows = 80;
  int base = 0;
  for (int object = 0; object < 4; ++object) {
    obj << "o " << names[object] << "\n";
    for (int r = 0; r <= rows; ++r) {
      for (int c = 0; c <= columns; ++c) {
        // x shifts by one per object, so it runs from -0.8 (object 0, c 0) to 3.8 (object 3, c
        // 160). y spans -0.8..0.8, and z stays within ±0.25.
        obj << "v " << (c * 0.01 - 0.8 + object) << " " << (r * 0.02 - 0.8) << " "
            << std::sin(c * 0.1 + object) * 0.25 << "\n";
      }
    }
    for (int r = 0; r <= rows; ++r) {
      for (int c = 0; c <= columns; ++c) obj << "vt " << c / double(columns) << " " << r / double(rows) << "\n";
    }
    for (int r = 0; r <= rows; ++r) {
      // Normals alternate by column; the test checks only their count, never their values.
      for (int c = 0; c <= columns; ++c) obj << "vn 0.0000 " << (c % 2 ? "0.7071 0.7071" : "0.0000 1.0000") << "\n";
    }
    obj << "g " << names[object] << "_Mesh\n";
    obj << "usemtl " << materials[object] << "\n";
    // Alternates the two smoothing forms; the plain count passes over s lines.
    obj << (object % 2 ? "s off\n" : "s 1\n");
    // Gives the 1-based index of grid corner (r, c) within this object's block. For object 1, base
    // is 13041, so at(0, 0) is 13042.
    auto at = [&](int r, int c) { return base + r * (columns + 1) + c + 1; };
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const int corners[4] = {at(r, c), at(r, c + 1), at(r + 1, c + 1), at(r + 1, c)};
        // Each quad becomes two triangles sharing the diagonal corners[0] to corners[2], so this
        // object gives the same 25600 triangles as the quad objects.
        if (object == 2) {  // triangulated on export
          obj << "f " << corners[0] << "/" << corners[0] << "/" << corners[0] << " " << corners[1] << "/"
              << corners[1] << "/" << corners[1] << " " << corners[2] << "/" << corners[2] << "/" << corners[2]
              << "\n";
          obj << "f " << corners[0] << "/" << corners[0] << "/" << corners[0] << " " << corners[2] << "/"
              << corners[2] << "/" << corners[2] << " " << corners[3] << "/" << corners[3] << "/" << corners[3]
              << "\n";
        } else if (object == 3) {  // positions and normals only
          obj << "f";
          for (int k : corners) obj << " " << k << "//" << k;
          obj << "\n";
        } else {
          obj << "f";
          for (int k : corners) obj << " " << k << "/" << k << "/" << k;
          obj << "\n";
        }
      }
    }
    // Moves base past this object's 13041 positions, so the next object's indices start after
    // them.
    base += (rows + 1) * (columns + 1);
  }
  // A second stretch of the body group, as exporters write after a material change.
  obj << "g Body_Mesh\nusemtl Skin\nf 1/1/1 2/2/2 3/3/3 4/4/4 5/5/5\n";
  // The closing five-corner face under Skin counts as 3 triangles, so Body_Mesh holds 25603 in the
  // strict reading.
  return obj.str();
}

// Expected values drawn from the file text alone. materials starts at 1 for the default material.
// groupTriangles starts with default at 0, because the report always lists it. lo and hi start at
// ±1e30, so the first v line sets both bounds.
struct StatementCount {
  uint64_t vertices = 0, normals = 0, texCoords = 0, triangles = 0;
  std::map<std::string, uint64_t> groupTriangles{{"default", 0}};
  uint64_t materials = 1;
  float lo[3] = {1e30f, 1e30f, 1e30f};
  float hi[3] = {-1e30f, -1e30f, -1e30f};
};

// Counts the statements line by line: keywords, corners per face, group names.
StatementCount countStatements(const std::string& obj, const std::string& mtl) {
  StatementCount count;
  std::istringstream lines(obj);
  std::string line;
  std::string group = "default";
  // Each f line adds corners - 2 triangles, so a quad gives 2 and a pentagon 3. o, s, usemtl and
  // comment lines are passed over.
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    if (keyword == "v") {
      ++count.vertices;
      for (int axis = 0; axis < 3; ++axis) {
        float value = 0;
        words >> value;
        count.lo[axis] = std::min(count.lo[axis], value);
        count.hi[axis] = std::max(count.hi[axis], value);
      }
    } else if (keyword == "vn") {
      ++count.normals;
    } else if (keyword == "vt") {
      ++count.texCoords;
    } else if (keyword == "f") {
      int corners = 0;
      // Counts every word after f, whether it is in k, k/k/k or k//k form.
      for (std::string word; words >> word;) ++corners;
      count.triangles += corners - 2;
      count.groupTriangles[group] += corners - 2;
    } else if (keyword == "g") {
      // Keeps everything after the g, leading blank included, so "g Body_Mesh" is filed under "
      // Body_Mesh" as the report names it. The map merges repeated names into one group per name,
      // as the strict reading does.
      group = line.substr(1);
      count.groupTriangles.emplace(group, 0);
    }
  }
  std::istringstream mtlLines(mtl);
  while (std::getline(mtlLines, line)) {
    // rfind at position 0 tests whether a line starts with newmtl. The header comment does not, so
    // big.mtl gives 3 and materials ends at 4.
    if (line.rfind("newmtl", 0) == 0) ++count.materials;
  }
  return count;
}

// Reads the number after "key: " at the start of a line. The offset adds 1 for the newline and 2
// for ": ", for example 9 for groups. A missing key gives the largest uint64_t, which no expected
// count equals.
uint64_t valueOf(const std::string& out, const std::string& key) {
  const size_t at = out.find("\n" + key + ": ");
  if (at == std::string::npos) return ~uint64_t{0};
  return std::stoull(out.substr(at + key.size() + 3));
}

TEST(InspectModel, LargeExporterStyleModelMatchesAPlainStatementCount) {
  TempFolder folder;
  const std::string mtl =
      "# Material Count: 3\n\nnewmtl Fur\nNs 225.000000\nKa 1.000000 1.000000 1.000000\n"
      "Kd 0.640000 0.400000 0.200000\nKs 0.500000 0.500000 0.500000\nKe 0.000000 0.000000 0.000000\n"
      "Ni 1.450000\nd 1.000000\nillum 2\nFur\n\nnewmtl Skin\nNs 50\nKd 0.9 0.7 0.6\nillum 2\n\n"
      "newmtl Nose\nKd 0.1 0.1 0.1\nmap_Kd nose.tga\n";
  folder.write("big.mtl", mtl);
  const std::string obj = exporterStyleModel();
  const std::string path = folder.write("big.obj", obj);
  const StatementCount expected = countStatements(obj, mtl);
  // Checks that the generated model is large: 102403 triangles.
  ASSERT_GE(expected.triangles, 100000u);

  // The programs' reading: one group per name, as the plain count has it.
  const ProgramRun run = furinspect(folder, {"model", "--strict", path});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // A leading newline lets valueOf find the first key, vertices, as well.
  const std::string out = "\n" + run.out;
  EXPECT_EQ(valueOf(out, "vertices"), expected.vertices);
  EXPECT_EQ(valueOf(out, "normals"), expected.normals);
  EXPECT_EQ(valueOf(out, "texcoords"), expected.texCoords);
  EXPECT_EQ(valueOf(out, "triangles"), expected.triangles);
  // Four mesh groups plus default give 5.
  EXPECT_EQ(valueOf(out, "groups"), expected.groupTriangles.size());
  EXPECT_EQ(valueOf(out, "materials"), expected.materials);

  // Rebuilds a map from name to triangle count out of the group lines. substr(7) skips 'group "'
  // and close + 13 skips '": triangles ', each by its length.
  std::map<std::string, uint64_t> reported;
  std::set<std::string> furred;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    // Skips every line that is not a group line. In this strict run each name appears once, so the
    // map holds each group's whole count.
    if (line.rfind("group \"", 0) != 0) continue;
    const size_t close = line.find("\": triangles ");
    ASSERT_NE(close, std::string::npos) << line;
    const std::string name = line.substr(7, close - 7);
    reported[name] = std::stoull(line.substr(close + 13));
    if (line.find("furred yes") != std::string::npos) furred.insert(name);
  }
  EXPECT_EQ(reported, expected.groupTriangles);
  // Body's last material is Skin; Tail uses Fur, which carries fur.
  EXPECT_EQ(furred, (std::set<std::string>{" Tail_Mesh"}));

  // Reads the six bounds numbers that follow "bounds: ", lo first and hi second.
  std::istringstream bounds(run.out.substr(run.out.find("bounds: ") + 8));
  float lo[3], hi[3];
  bounds >> lo[0] >> lo[1] >> lo[2] >> hi[0] >> hi[1] >> hi[2];
  float largestSum = 0;
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(lo[axis], expected.lo[axis], 1e-4f);
    EXPECT_NEAR(hi[axis], expected.hi[axis], 1e-4f);
    // Scale is checked as 2 over the largest |lo|+|hi|. Here x gives 0.8 + 3.8 = 4.6, so the scale
    // is about 0.435.
    largestSum = std::max(largestSum, std::fabs(expected.lo[axis]) + std::fabs(expected.hi[axis]));
  }
  EXPECT_NEAR(std::stof(run.out.substr(run.out.find("scale: ") + 7)), 2.0f / largestSum, 1e-4f);

  // As furview reads it: the body's last faces, written under Skin, are a
  // group of their own; the rest of the body keeps its Fur. The nose's
  // texture is not drawn, and furview says so.
  const ProgramRun eased = furinspect(folder, {"model", path});
  ASSERT_EQ(eased.exitStatus, 0) << eased.err;
  EXPECT_EQ(eased.err, "furinspect: warning: " + folder.path.string() +
                           "/big.mtl: the texture of material \"Nose\" (map_Kd nose.tga) is not drawn; its faces "
                           "show the material's colour\n");
  EXPECT_EQ(valueOf("\n" + eased.out, "triangles"), expected.triangles);
  // The eased reading splits Body_Mesh at the switch from Fur to Skin, so it has one group more
  // than the strict count.
  EXPECT_EQ(valueOf("\n" + eased.out, "groups"), expected.groupTriangles.size() + 1);
  // The closing pentagon gives 3 triangles under Skin; the body grid's 12800 quads give the 25600
  // under Fur.
  EXPECT_NE(eased.out.find("group \" Body_Mesh\": triangles 3, material Skin, furred no\n"), std::string::npos)
      << eased.out;
  EXPECT_NE(eased.out.find("group \" Body_Mesh\": triangles 25600, material Fur, furred yes\n"), std::string::npos)
      << eased.out;
}
}  // namespace
