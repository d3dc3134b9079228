#include "gui/loader.h"

#include <exception>
#include <thread>

#include <QApplication>
#include <QEventLoop>
#include <QFont>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace parvela {

// What the background threads hold on to: they may outlive the loader
// object, never the process.
struct StartupLoader::State {
  LoaderSteps steps;
  std::shared_ptr<LoadedData> loaded_data;
  // Runs `task` on the UI thread, in posting order, after `delay_ms`.
  std::function<void(std::function<void()> task, int delay_ms)> post;
  std::function<void(const std::string& text)> post_status;
  std::function<void(const std::string& text)> post_error;
  std::function<void(const std::vector<std::string>& notices)> post_notices;
  std::function<void()> finalize;
};

namespace {

// Ends the program when the status window is closed before the main
// interface is built; the tasks must not keep it alive.
class EndOnClose : public QObject {
 public:
  EndOnClose(UiServices& ui, const bool& interface_built, QObject* parent)
      : QObject(parent), ui_(ui), interface_built_(interface_built) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close && !interface_built_) ui_.end_program(0);
    return QObject::eventFilter(watched, event);
  }

 private:
  UiServices& ui_;
  const bool& interface_built_;
};

}  // namespace

StartupLoader::StartupLoader(UiServices& ui, LoaderSteps steps) : ui_(ui), state_(std::make_shared<State>()) {
  state_->steps = std::move(steps);
}

StartupLoader::~StartupLoader() { delete main_window_; }

const LoadedData& StartupLoader::loaded_data() const { return *state_->loaded_data; }

void StartupLoader::launch_main_program(const UserRecord& user_info) {
  start(user_info);
  QEventLoop loop;
  QObject::connect(main_window_, &QObject::destroyed, &loop, &QEventLoop::quit);
  loop.exec();
}

void StartupLoader::start(const UserRecord& user_info) {
  main_window_ = _create_main_gui_skeleton();
  main_window_->show();
  state_->loaded_data = std::make_shared<LoadedData>(user_info);

  // Posted tasks run on the application object, which outlives every window;
  // each checks that the window is still there.
  QPointer<QWidget> window = main_window_;
  QPointer<QLabel> label = status_label_;
  state_->post = [](std::function<void()> task, int delay_ms) {
    QMetaObject::invokeMethod(
        qApp,
        [task = std::move(task), delay_ms] {
          if (delay_ms == 0) return task();
          QTimer::singleShot(delay_ms, qApp, task);
        },
        Qt::QueuedConnection);
  };
  state_->post_status = [post = state_->post, label](const std::string& text) {
    post(
        [label, text] {
          if (label) label->setText(QString::fromStdString(text));
        },
        0);
  };
  state_->post_error = [post = state_->post, window, this_ui = &ui_](const std::string& text) {
    post(
        [window, this_ui, text] {
          if (window) this_ui->show_message(MessageKind::error, "오류", text);
        },
        0);
  };
  state_->post_notices = [post = state_->post,
                          notices = QPointer<QLabel>(load_notices_)](const std::vector<std::string>& lines) {
    QStringList text;
    for (const std::string& line : lines) text << QString::fromStdString(line);
    post(
        [notices, text] {
          if (!notices) return;
          notices->setText(text.join(QLatin1Char('\n')));
          notices->show();
        },
        0);
  };
  state_->finalize = [this, window] {
    if (window) _finalize_main_program();
  };

  std::thread([state = state_] { _load_dependencies(state); }).detach();
  std::thread([state = state_] { _load_s3_data(state); }).detach();
}

QWidget* StartupLoader::_create_main_gui_skeleton() {
  auto* window = new QWidget;
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(QStringLiteral("매물 검색"));
  window->setFixedSize(270, 340);
  window->installEventFilter(new EndOnClose(ui_, interface_built_, window));
  auto* layout = new QVBoxLayout(window);
  layout->setAlignment(Qt::AlignTop);
  layout->setSpacing(0);
  status_label_ = new QLabel(QStringLiteral("시스템 초기화 중..."), window);
  status_label_->setFont(QFont(QStringLiteral("Arial"), 9));
  status_label_->setAlignment(Qt::AlignHCenter);
  status_label_->setContentsMargins(0, 10, 0, 10);
  layout->addWidget(status_label_);
  progress_ = new QProgressBar(window);
  progress_->setRange(0, 0);  // indeterminate: it keeps moving
  progress_->setTextVisible(false);
  progress_->setFixedWidth(200);
  layout->addSpacing(5);
  layout->addWidget(progress_, 0, Qt::AlignHCenter);
  layout->addSpacing(5);
  // The main window's status bar names them again for the rest of the run.
  load_notices_ = new QLabel(window);
  load_notices_->setWordWrap(true);
  load_notices_->setStyleSheet(QStringLiteral("color: #8a4b00;"));
  load_notices_->setContentsMargins(10, 5, 10, 5);
  load_notices_->hide();
  layout->addWidget(load_notices_);
  return window;
}

void StartupLoader::_load_dependencies(const std::shared_ptr<State>& state) {
  // Every component is part of the program from the start; the task keeps
  // its status texts, its flag and the completion check.
  state->post_status("라이브러리 로딩 중...");
  state->loaded_data->dependencies_ready = true;
  state->post_status("라이브러리 로딩 완료");
  _check_loading_complete(state);
}

void StartupLoader::_load_s3_data(const std::shared_ptr<State>& state) {
  try {
    state->post_status("데이터베이스 동기화 중...");
    std::shared_ptr<storage::S3Manager> s3_manager = state->steps.connect_storage(state->loaded_data->user_info);
    state->post_status("데이터베이스 로딩 중...");
    listings::ListingTables tables = state->steps.load_tables(s3_manager);
    if (!tables.load_notices.empty()) state->post_notices(tables.load_notices);
    state->loaded_data->data = DataRecord{std::move(tables), std::move(s3_manager)};
    state->loaded_data->s3_data_ready = true;
    state->post_status("데이터 로딩 완료");
    _check_loading_complete(state);
  } catch (const std::exception& error) {
    state->post_error(std::string("데이터 로딩 실패: ") + error.what());
  } catch (...) {
    state->post_error("데이터 로딩 실패: unknown error");
  }
}

void StartupLoader::_check_loading_complete(const std::shared_ptr<State>& state) {
  LoadedData& data = *state->loaded_data;
  if (!data.dependencies_ready || !data.s3_data_ready) return;
  if (data.finalisation_scheduled.exchange(true)) return;  // the other task was first
  state->post(state->finalize, 100);
}

void StartupLoader::_finalize_main_program() {
  status_label_->setText(QStringLiteral("인터페이스 구성 중..."));
  delete progress_;
  delete status_label_;
  delete load_notices_;
  interface_built_ = true;
  // A failure must not leave the timer's event handler.
  try {
    state_->steps.execute_main_program(*state_->loaded_data, main_window_);
  } catch (const std::exception& error) {
    ui_.show_message(MessageKind::error, "오류", std::string("예상치 못한 오류가 발생했습니다: ") + error.what());
  }
}

}  // namespace parvela
