// The skin, shell and fin passes of one fur object. The skin is drawn with
// the fixed-function pipeline in half its face colours (a model's own
// picture over its texture coordinates where it has one); every shell draws the
// furred faces again through the shading programs, which push them out along
// the packed hair directions, alpha-blended over what lies below. A shell
// sends only the faces whose texture footprint holds a strand on it: the
// others would be discarded fragment by fragment and leave no trace.
#include <epoxy/gl.h>

#include <algorithm>

#include "image/textures.h"
#include "render/furobject.h"

uint32_t skinTextureName(const ShellSet& shells) {
  return shells.skinSlot == -1 ? 0 : shells.textureTable[shells.skinSlot].get();
}

const FurGeometrySender kStreamedGeometry = {prepareStreamedGeometry, drawSkin, drawShellGeometry, findHiddenShellFaces};

void prepareStreamedGeometry(FurObject& object) {
  // The same records serve the skin and every shell of this frame.
  fillFurGeometry(object.geometry, *object.furMesh);
  uploadFurGeometry(object.geometry);
}

namespace {

// The textures of the mesh's pictures, made once per set of pictures.
void makePictureTextures(FurObject& object) {
  const std::vector<std::shared_ptr<const TgaImage>>& pictures = object.furMesh->pictures;
  if (object.pictureSources == pictures) return;
  object.pictureTextures.clear();
  for (const std::shared_ptr<const TgaImage>& picture : pictures) {
    object.pictureTextures.push_back(picture ? makeImageTexture(*picture) : GlTexture{});
  }
  object.pictureSources = pictures;
}

}  // namespace

void drawSkin(FurObject& object) {
  const FurGeometry& geometry = object.geometry;
  if (geometry.skinRuns.empty()) {
    drawFurRecords(geometry, false, 0, geometry.skin.size());
    return;
  }
  makePictureTextures(object);
  for (const SkinRun& run : geometry.skinRuns) {
    const bool own = run.picture >= 0 && static_cast<size_t>(run.picture) < object.pictureTextures.size() &&
                     object.pictureTextures[run.picture];
    if (own) {
      glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, object.pictureTextures[run.picture].get());
    } else {
      beginSkinPass(object);
    }
    drawFurRecords(geometry, false, run.first, run.count);
  }
  // The passes after the skin find the state the skin pass began with.
  beginSkinPass(object);
}

void drawEveryShellFace(FurObject& object, int /*shell*/) {
  drawFurRecords(object.geometry, true, 0, object.geometry.shell.size());
}

void drawShellGeometry(FurObject& object, int shell) {
  // The lists arrive from their build thread; until then every face.
  if (shell == 1) finishShellFaceIndex(object.shellIndex, false);
  if (!shellIndexCovers(object.shellIndex, object.geometry, shell)) {
    drawEveryShellFace(object, shell);
    return;
  }
  ShellVisibility& visibility = object.visibility;
  // This frame's test is taken as soon as the GL has drawn its boxes.
  takeReadyShellVisibility(visibility, object.shellIndex);
  if (!visibility.valid) {
    drawShellFaceRange(object.geometry, object.shellIndex, shell);
    return;
  }
  visibleShellRuns(object.shellIndex.data, shell, visibility.visible, visibility.runs);
  drawShellFaceRuns(object.geometry, object.shellIndex, visibility);
}

void findHiddenShellFaces(FurObject& object, const FurSurface& surface) {
  // The lists arrive from their build thread; the test needs them.
  finishShellFaceIndex(object.shellIndex, false);
  const ShellSet& shells = *object.shellSet;
  const float reach = static_cast<float>(shells.growth.shellCount - 1) * surface.shellSpacing;
  testShellVisibility(object.visibility, object.geometry, object.shellIndex, reach);
}

void buildShellCulling(FurObject& object) {
  startShellFaceIndex(object.shellIndex, *object.furMesh, *object.shellSet);
}

void drawShells(int first, FurObject& object, int end, FurShellDraw drawGeometry) {
  const ShellSet& shells = *object.shellSet;
  const FurPrograms& programs = object.programs;
  const GLuint skin = skinTextureName(shells);
  glEnable(GL_BLEND);
  glEnable(GL_TEXTURE_2D);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  setShadeParamMatrix(programs.modelViewProjParam, ShadeMatrix::modelViewProjection);
  setShadeParamMatrix(programs.modelViewInverseParam, ShadeMatrix::modelViewInverse);
  setShadeParam4f(programs.lightParam, -1.0f, -1.0f, 2.0f, 0.0f);
  enableShadeParamTexture(programs.skinTextureParam);
  enableShadeParamTexture(programs.shellTextureParam);
  enableShadeProfile(programs.context.get(), programs.vertexProfile);
  bindShadeProgram(programs.vertexProgram);
  enableShadeProfile(programs.context.get(), programs.fragmentProfile);
  bindShadeProgram(programs.fragmentProgram);
  setShadeParam1f(programs.strandPatchParam, object.furMesh->shellPatchSize);
  // With a stride the outermost shell stays: the fur keeps its length.
  const int stride = std::max(1, object.shellStride);
  const int start = end - 1 - (end - 1 - first) / stride * stride;
  for (int i = start; i < end; i += stride) {
    glBindTexture(GL_TEXTURE_2D, shells.shellTextures[i].get());
    setShadeParamTexture(programs.shellTextureParam, shells.shellTextures[i].get());
    enableShadeParamTexture(programs.shellTextureParam);
    setShadeParam1f(programs.shadowParam, object.shellHeights[i]);
    setShadeParam1f(programs.shellNumParam, static_cast<float>(i));
    if (object.furMesh->skinInShells) {
      glBindTexture(GL_TEXTURE_2D, skin);
      setShadeParamTexture(programs.skinTextureParam, skin);
    }
    drawGeometry(object, i);
  }
}

void drawFinGeometry(const FurMesh& mesh) {
  glBegin(GL_QUADS);
  for (const FinEdge& edge : mesh.finEdges) {
    const Vec3 p0 = edge.end0->position;
    const Vec3 p1 = edge.end1->position;
    const Vec3 top1 = p1 + edge.end1->hairDir * edge.height;
    const Vec3 top0 = p0 + edge.end0->hairDir * edge.height;
    const float topT = edge.shellRatio * 0.5f;
    glTexCoord4f(edge.bottomS0, 0, 0, 0);
    glVertex4f(p0.x, p0.y, p0.z, 0);
    glTexCoord4f(edge.bottomS1, 0, 0, 0);
    glVertex4f(p1.x, p1.y, p1.z, 0);
    glTexCoord4f(edge.topS1, topT, 0, 0);
    glVertex4f(top1.x, top1.y, top1.z, 0);
    glTexCoord4f(edge.topS0, topT, 0, 0);
    glVertex4f(top0.x, top0.y, top0.z, 0);
  }
  glEnd();
}

void drawFins(FurObject& object) {
  const ShellSet& shells = *object.shellSet;
  const FurPrograms& programs = object.programs;
  // Fin corners carry no colour or normal of their own: they take those of
  // the last shell corner sent, which the arrays do not leave current.
  if (!object.geometry.shell.empty()) {
    const FurVertexRecord& last = object.geometry.shell.back();
    glColor4fv(last.colour);
    glNormal3fv(last.normal);
  }
  glBindTexture(GL_TEXTURE_2D, skinTextureName(shells));
  setShadeParamTexture(programs.shellTextureParam, shells.finTexture.get());
  enableShadeParamTexture(programs.shellTextureParam);
  setShadeParam1f(programs.shadowParam, 0.7f);
  drawFinGeometry(*object.furMesh);
}

void beginSkinPass(const FurObject& object) {
  const ShellSet& shells = *object.shellSet;
  glDisable(GL_BLEND);
  glDisable(GL_LIGHTING);
  if (shells.skinSlot == -1) {
    glDisable(GL_TEXTURE_2D);
  } else {
    glEnable(GL_TEXTURE_2D);
  }
  glBindTexture(GL_TEXTURE_2D, skinTextureName(shells));
}

void drawFur(FurObject& object, const FurSurface& surface, const FurGeometrySender& geometry,
             const PhaseMarks& marks) {
  if (geometry.prepare != nullptr) geometry.prepare(object);
  marks(FramePhase::submission);
  beginSkinPass(object);
  geometry.skin(object);
  marks(FramePhase::skin);
  const ShellSet& shells = *object.shellSet;
  const FurPrograms& programs = object.programs;
  // Shells and fins carry the hair direction in position w and texture r, q;
  // without the programs that unpack it they would be drawn as garbage, so a
  // failed program set-up draws the skin alone.
  forgetShellVisibilityAnswer(object.visibility);
  if (programs.ready()) {
    if (geometry.afterSkin != nullptr) geometry.afterSkin(object, surface);
    drawShells(1, object, shells.growth.shellCount, geometry.shell);
    if (surface.useFins) drawFins(object);
  }
  // Either way both profiles are off afterwards, so the next fixed-function
  // drawing runs without the programs.
  disableShadeProfile(programs.context.get(), programs.vertexProfile);
  disableShadeProfile(programs.context.get(), programs.fragmentProfile);
  marks(FramePhase::shells);
}
