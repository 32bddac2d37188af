// What a print document tells the windows that show it. Every view of a
// document, the print preview and the tests watch the same document state
// through this one interface; each call comes after the change.
#pragma once

namespace tabulon::document {

class CTabulonDoc;

class DocumentObserver {
 public:
  virtual ~DocumentObserver() = default;

  // The document has read its file (open).
  virtual void documentLoaded(CTabulonDoc&) {}
  // The document has read its file again: pages, setting and page size
  // may all be new; the current page is 1.
  virtual void documentReloaded(CTabulonDoc&) {}
  // The lines of one page were rewritten (ruled-line completion).
  virtual void pageRewritten(CTabulonDoc&, int /*page*/) {}
  virtual void currentPageChanged(CTabulonDoc&, int /*page*/) {}
  virtual void zoomChanged(CTabulonDoc&, int /*zoom*/) {}
  // The grid flag or a ruler unit changed.
  virtual void viewSettingsChanged(CTabulonDoc&) {}
  // The registered coordinates changed.
  virtual void coordinatesChanged(CTabulonDoc&) {}
};

}  // namespace tabulon::document
