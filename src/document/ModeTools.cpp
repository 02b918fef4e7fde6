// SPDX-License-Identifier: GPL-3.0-or-later
// The resting tool of each edit mode. A mode gets its tool here; the editor
// itself knows none of them.
#include "document/CreateTools.h"
#include "document/DimensionTool.h"
#include "document/Editor.h"
#include "document/PlaceTools.h"
#include "document/SelectTool.h"
#include "document/TextTool.h"
#include "document/ZoomTool.h"

namespace {
// Modes whose tool is still to come take no input.
class TIdleTool : public TTool {
 public:
  explicit TIdleTool(TEditMode m) : mode_(m) {}
  bool Serves(TEditMode m) const override { return m == mode_; }
 private:
  TEditMode mode_;
};
}  // namespace

std::unique_ptr<TTool> MakeModeTool(TEditMode m) {
  switch (m) {
    case emStandard:
    case emDrehen:
      return std::make_unique<TSelectTool>();
    case emPaste: return std::make_unique<TPasteTool>();
    case emPoint:
      return std::make_unique<TPointTool>();
    case emZoom:
      return std::make_unique<TZoomTool>();
    case emLinie:
      return std::make_unique<TLineTool>(false);
    case emPolygon:
      return std::make_unique<TLineTool>(true);
    case emRect:
      return std::make_unique<TRectTool>();
    case emKreis:
      return std::make_unique<TCircleTool>();
    case emBogen:
      return std::make_unique<TArcTool>();
    case emBohren:
      return std::make_unique<TDrillTool>();
    case emUrsprung:
      return std::make_unique<TOriginTool>();
    case emBitmap:
    case emMeta:
      return std::make_unique<TPictureTool>(m);
    case emText:
      return std::make_unique<TTextTool>();
    case emBemassung: return std::make_unique<TDimensionTool>();
    default:
      return std::make_unique<TIdleTool>(m);
  }
}
