/*
 * Keeps two labels in a framed column and shows a label only while it has text, and the frame only
 * while either label has. A new text goes through set_whole_text, which stores it uncut; what
 * QLabel itself holds is just the shortened copy, so emptiness is judged by whole_text.
 * update_visibility must follow each change, since it derives the frame's state from both labels.
 */
#include "gui/status_bar.h"

#include <QFrame>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace parvela {
namespace {

// A one-line label that cuts its text to its width, the whole text in its
// tooltip; it asks for no width of its own, so it never widens the window.
class ElidedLabel : public QLabel {
 public:
  ElidedLabel(const char* colour, QWidget* parent) : QLabel(parent) {
    setStyleSheet(QStringLiteral("color: %1;").arg(QString::fromUtf8(colour)));
    // With the Ignored policy the layout disregards the hinted width and gives the label whatever
    // room there is.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setTextFormat(Qt::PlainText);
  }

  void set_whole_text(const QString& text, const QString& tooltip) {
    whole_ = text;
    setToolTip(tooltip);
    setVisible(!text.isEmpty());
    elide();
  }
  const QString& whole_text() const { return whole_; }

  QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
  QSize sizeHint() const override {
    return {0, fontMetrics().height() + contentsMargins().top() + contentsMargins().bottom()};
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    // Cutting again from whole_ lets the text grow back when the label widens; cutting the
    // shortened text would lose its end for good.
    elide();
  }

 private:
  void elide() { setText(fontMetrics().elidedText(whole_, Qt::ElideRight, contentsRect().width())); }

  QString whole_;
};

// The cast is unchecked: it holds only while both public pointers refer to the ElidedLabel objects
// made in the constructor.
ElidedLabel* elided(QLabel* label) { return static_cast<ElidedLabel*>(label); }

}  // namespace

StatusBar::StatusBar(QWidget* window) : bar_(new QFrame(window)) {
  auto* frame = static_cast<QFrame*>(bar_.data());
  frame->setFrameShape(QFrame::StyledPanel);
  auto* lines = new QVBoxLayout(frame);
  lines->setContentsMargins(4, 1, 4, 1);
  lines->setSpacing(0);
  load_notice = new ElidedLabel("#8a4b00", frame);
  failure = new ElidedLabel("#b00000", frame);
  lines->addWidget(load_notice);
  lines->addWidget(failure);
  elided(load_notice)->set_whole_text({}, {});
  elided(failure)->set_whole_text({}, {});
  update_visibility();
}

void StatusBar::show_load_notices(const std::vector<std::string>& notices) {
  QStringList lines;
  for (const std::string& notice : notices) lines << QString::fromStdString(notice);
  elided(load_notice)->set_whole_text(lines.join(QLatin1Char(' ')), lines.join(QLatin1Char('\n')));
  update_visibility();
}

void StatusBar::show_failure(const std::string& text) {
  const QString line = QString::fromStdString(text);
  elided(failure)->set_whole_text(line, line);
  update_visibility();
}

// An empty text hides the line, and the frame too when there are no load notices.
void StatusBar::clear_failure() { show_failure({}); }

void StatusBar::update_visibility() {
  bar_->setVisible(!elided(load_notice)->whole_text().isEmpty() || !elided(failure)->whole_text().isEmpty());
}

}  // namespace parvela
