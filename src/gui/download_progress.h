// The modal window that shows how far the installer download has come.
// The window manager may close it at any time; every later call is then ignored.
#pragma once

#include <QPointer>

#include "ui/ui_services.h"

class QDialog;
class QLabel;

namespace parvela {

class DownloadProgress : public ProgressWindow {
 public:
  // Opens the window, showing "0%", and draws it before returning.
  DownloadProgress();
  ~DownloadProgress() override;

  void update_progress(int percent) override;
  void close_progress() override;

 private:
  QPointer<QDialog> window_;
  QLabel* progress_var_ = nullptr;  // a child of window_, gone with it
};

}  // namespace parvela
