#include "gui/main_window.h"

#include <QCloseEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "gui/search_tab.h"

namespace parvela {
namespace {

// Routes the window's close request to the main window's question.
class CloseRequest : public QObject {
 public:
  CloseRequest(MainWindow& main, QObject* parent) : QObject(parent), main_(main) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Close) return QObject::eventFilter(watched, event);
    if (main_.on_closing()) return false;
    event->ignore();
    return true;
  }

 private:
  MainWindow& main_;
};

}  // namespace

MainWindow::MainWindow(UiServices& ui, std::ostream& console, MainContext context,
                       ClosingSynchronisation synchronise)
    : ui_(ui), console_(console), context_(std::move(context)), synchronise_(std::move(synchronise)) {}

MainWindow::~MainWindow() = default;

void MainWindow::build(QWidget* window) {
  window_ = window;
  window->setWindowTitle(QStringLiteral("매물 검색"));
  window->setFixedSize(270, 340);

  notebook_ = new QTabWidget(window);
  // The notebook asks for 1400 x 690; the window keeps its fixed size and
  // shows the notebook within it.
  notebook_->setMinimumSize(1400, 690);
  auto* layout = static_cast<QVBoxLayout*>(window->layout());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(notebook_);
  for (const char* title : {"검색", "조건저장", "신규매물", "연층조합"}) {
    notebook_->addTab(new QWidget(notebook_), QString::fromUtf8(title));
  }
  search_tab_ = std::make_unique<SearchTab>(ui_, tab(0), SearchTabHandlers{});
  window->installEventFilter(new CloseRequest(*this, window));
}

QWidget* MainWindow::tab(int index) const { return notebook_->widget(index); }

bool MainWindow::on_closing() {
  if (!ui_.ask_ok_cancel("종료", "정말로 종료하시겠습니까?")) return false;
  if (synchronise_) synchronise_();
  return true;
}

}  // namespace parvela
