// The reader's progress reports: pass 1 and then pass 2, each from 0 to 1,
// the overall fraction only growing and ending at 1, from memory and from a
// file; reading without a callback is the same read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/objmodel.h"
#include "model/tests/model_test_files.h"

namespace {
// A model large enough for many reports between the ends of each pass.
std::string largeModel() {
  // The mtllib line names lib.mtl, so every test that reads this text must supply a library with
  // that name that defines material m, which each usemtl line refers to.
  std::string obj = "mtllib lib.mtl\n";
  for (int i = 0; i < 20000; ++i) {
    obj += "v " + std::to_string(i) + " 0 1\nvn 0 0 1\nvt 0.5 0.5\n";
    // Faces start at i == 2 so that the indices i - 1, i and i + 1 are all defined by then: at i
    // == 2 three vertices exist and the face is 1 2 3. The texture coordinate and normal indices
    // stay at 1, 2 and 3, which exist from the third round on. Groups cycle through g0 to g49 by i
    // % 50.
    if (i >= 2) obj += "g g" + std::to_string(i % 50) + "\nusemtl m\nf " + std::to_string(i - 1) + "/1/1 " +
                       std::to_string(i) + "/2/2 " + std::to_string(i + 1) + "/3/3\n";
  }
  return obj;
}

// At least four reports are needed, one for each end of each pass, before the order between them
// can be checked.
void expectMonotonicToOne(const std::vector<ObjReadProgress>& reports) {
  ASSERT_GE(reports.size(), 4u);
  EXPECT_EQ(reports.front().pass, 1);
  EXPECT_EQ(reports.front().passFraction, 0.0);
  EXPECT_EQ(reports.front().fraction, 0.0);
  EXPECT_EQ(reports.back().pass, 2);
  EXPECT_EQ(reports.back().passFraction, 1.0);
  EXPECT_EQ(reports.back().fraction, 1.0);
  bool passOneEnded = false;
  for (size_t i = 1; i < reports.size(); ++i) {
    const ObjReadProgress& before = reports[i - 1];
    const ObjReadProgress& now = reports[i];
    SCOPED_TRACE("report " + std::to_string(i));
    EXPECT_GE(now.pass, before.pass);
    EXPECT_GE(now.fraction, before.fraction);
    if (now.pass == before.pass) {
      EXPECT_GE(now.passFraction, before.passFraction);
    }
    // Records that pass 1 reported its end at 1.0, so any pass 2 report without that earlier end
    // fails.
    if (now.pass == 1 && now.passFraction == 1.0) passOneEnded = true;
    if (now.pass == 2) {
      EXPECT_TRUE(passOneEnded);
    }
    // Each pass is half of the whole. For example, pass 2 at passFraction 0.4 gives (2 - 1 + 0.4)
    // * 0.5 = 0.7.
    EXPECT_DOUBLE_EQ(now.fraction, (now.pass - 1 + now.passFraction) * 0.5);
    EXPECT_GE(now.passFraction, 0.0);
    EXPECT_LE(now.passFraction, 1.0);
  }
}

size_t reportsWithin(const std::vector<ObjReadProgress>& reports, int pass) {
  size_t within = 0;
  // Counts only the reports strictly between a pass's ends; the comparison adds 1 or 0.
  for (const ObjReadProgress& r : reports) within += r.pass == pass && r.passFraction > 0.0 && r.passFraction < 1.0;
  return within;
}

TEST(Progress, FromMemoryGrowsToOneOverBothPasses) {
  std::vector<ObjReadProgress> reports;
  ObjReadOptions options;
  options.progress = [&reports](const ObjReadProgress& p) { reports.push_back(p); };
  ObjReadResult r = glmReadOBJText(largeModel(), "large.obj", librariesFrom({{"lib.mtl", "newmtl m\n"}}), options);
  ASSERT_TRUE(r.model);
  expectMonotonicToOne(reports);
  // Every pass reports on its way, about each 1%.
  EXPECT_GE(reportsWithin(reports, 1), 20u);
  EXPECT_GE(reportsWithin(reports, 2), 20u);
  // About one report per percent plus the two ends gives at most 102 a pass, so reporting much
  // more often fails here.
  EXPECT_LE(reports.size(), 2u * 102u);
}

TEST(Progress, FromAFileGrowsToOneOverBothPasses) {
  TempFolder folder;
  folder.write("lib.mtl", "newmtl m\n");
  std::vector<ObjReadProgress> reports;
  ObjReadOptions options;
  options.progress = [&reports](const ObjReadProgress& p) { reports.push_back(p); };
  // The path that folder.write returns is the one read, so the library is found next to the model.
  ObjReadResult r = glmReadOBJ(folder.write("large.obj", largeModel()), options);
  ASSERT_TRUE(r.model);
  expectMonotonicToOne(reports);
  EXPECT_GE(reportsWithin(reports, 1), 20u);
  EXPECT_GE(reportsWithin(reports, 2), 20u);
}

TEST(Progress, ASmallOrEmptyModelReportsTheEndsOfEachPass) {
  // The empty text and the single triangle have nothing between the ends of each pass, so exactly
  // four reports are expected: the start and end of pass 1, then the start and end of pass 2.
  for (const std::string& obj : {std::string(), kTriangleVertices + "f 1 2 3\n"}) {
    std::vector<ObjReadProgress> reports;
    ObjReadOptions options;
    options.progress = [&reports](const ObjReadProgress& p) { reports.push_back(p); };
    ASSERT_TRUE(glmReadOBJText(obj, "small.obj", {}, options).model);
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[1].pass, 1);
    EXPECT_EQ(reports[1].passFraction, 1.0);
    EXPECT_EQ(reports[2].pass, 2);
    EXPECT_EQ(reports[2].passFraction, 0.0);
    expectMonotonicToOne(reports);
  }
}

TEST(Progress, TheCallbackDoesNotChangeTheModel) {
  const std::string obj = largeModel();
  const Libraries libraries{{"lib.mtl", "newmtl m\n"}};
  ObjReadOptions options;
  options.progress = [](const ObjReadProgress&) {};
  // A callback that does nothing, set against no callback at all, isolates the effect of reporting
  // itself.
  ReadModel with = readText(obj, libraries, options);
  ReadModel without = readText(obj, libraries);
  ASSERT_TRUE(with.model && without.model);
  EXPECT_EQ(with.model->triangleCount, without.model->triangleCount);
  EXPECT_EQ(with.model->groupCount, without.model->groupCount);
  // Vertices are read from index 1 through vertexCount inclusive, so index 0 is not compared.
  for (uint32_t i = 1; i <= with.model->vertexCount; ++i) {
    ASSERT_EQ(with.model->vertices[i], without.model->vertices[i]);
  }
}
}  // namespace
