#include "gui/download_progress.h"

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

namespace parvela {
namespace {

// Space above and below a label, as a packed label has it.
void add_padded(QVBoxLayout* layout, QLabel* label, int padding) {
  layout->addSpacing(padding);
  layout->addWidget(label, 0, Qt::AlignHCenter);
  layout->addSpacing(padding);
}

}  // namespace

DownloadProgress::DownloadProgress() {
  window_ = new QDialog(QApplication::activeWindow());
  window_->setAttribute(Qt::WA_DeleteOnClose);
  window_->setWindowTitle(QStringLiteral("다운로드 중..."));
  window_->setFixedSize(300, 100);
  window_->setWindowModality(Qt::ApplicationModal);

  auto* layout = new QVBoxLayout(window_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  add_padded(layout, new QLabel(QStringLiteral("최신 버전을 다운로드하고 있습니다..."), window_), 10);
  progress_var_ = new QLabel(QStringLiteral("0%"), window_);
  progress_var_->setFont(QFont(QStringLiteral("Arial"), 12));
  add_padded(layout, progress_var_, 5);
  layout->addStretch();

  window_->show();
  QApplication::processEvents();
}

DownloadProgress::~DownloadProgress() { close_progress(); }

void DownloadProgress::update_progress(int percent) {
  // A window closed by the window manager is hidden at once and deleted later.
  if (!window_ || !window_->isVisible()) return;
  progress_var_->setText(QString::number(percent) + QLatin1Char('%'));
  QApplication::processEvents();
}

void DownloadProgress::close_progress() { delete window_; }

}  // namespace parvela
