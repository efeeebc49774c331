#pragma once
// The shared-cycle library browser: a dialog with a filter sidebar from a 700-wide window,
// else a bottom sheet with a chip row. Inside it switches between the browse page (search
// and results), one cycle's detail and the install flow. While the page is not the browse
// page every way out (Escape, the barrier, the close button) steps back one page instead.
// It answers with the id of the group an install created, or with nothing.

#include "core/utils/responsive.h"
#include "features/screens/study_cycle/controllers/study_cycle_library_controller.h"
#include "features/screens/study_cycle/widgets/library/library_install_flow.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QLineEdit;
class QVBoxLayout;
class QHBoxLayout;

namespace kelvra {

class StudyCycleController;

namespace ui {
class VirtualList;
}

class StudyCycleLibrary : public QWidget {
    Q_OBJECT
public:
    enum class Page { browse, detail, install };
    static constexpr int kDialogMaxWidth = 1180;
    static constexpr int kSidebarWidth = 232;
    static constexpr int kGridCellHeight = 188;
    static constexpr int kLoadMoreWithin = 400;

    // Completes with the id of the group installed, or none.
    static QCoro::Task<std::optional<QString>> show(QWidget *context, StudyCycleController *controller);
    // The installer bound to a cycle controller: its install, and its last error text.
    [[nodiscard]] static LibraryInstaller installerFor(StudyCycleController *controller);
    // Columns of the results for the page area's width (1 on phones).
    [[nodiscard]] static int columnsFor(double pageWidth, double scale, bool wide);

    StudyCycleLibrary(const Responsive &r, bool wide, LibraryInstaller installer, LibraryBackend backend = LibraryBackend::service(),
                      TimerSource &timers = TimerSource::system(), QWidget *parent = nullptr);
    ~StudyCycleLibrary() override;

    [[nodiscard]] StudyCycleLibraryController *library() const { return m_lib; }
    [[nodiscard]] Page page() const { return m_page; }
    [[nodiscard]] const std::optional<QString> &selectedId() const { return m_selectedId; }
    [[nodiscard]] const std::optional<LibraryItemDetail> &loadedDetail() const { return m_loaded; }
    [[nodiscard]] int columns() const { return m_columns; }
    [[nodiscard]] ui::VirtualList *results() const { return m_list; }
    [[nodiscard]] QLineEdit *searchField() const { return m_search; }

    // A pop request (Escape, barrier, close button, back): steps back, or closes on browse.
    void requestPop();
    void open(const LibraryItem &item);
    void goBack();
    void filterByTag(const QString &tag);
    void showInstall();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    class Results;
    void rebuild();
    void rebuildSidebar();
    void rebuildBrowse();
    void rebuildDetail();
    void setPage(Page page);
    void done(const QString &groupId);
    void goBrowse(const std::function<void()> &action);
    void maybeLoadMore();
    QCoro::Task<> loadDetailFor(QString id);
    QCoro::Task<> remove(LibraryItemDetail detail);
    QWidget *phoneFilters();
    void watchRoute();

    Responsive m_r;
    bool m_wide;
    LibraryInstaller m_installer;
    StudyCycleLibraryController *m_lib;
    Page m_page = Page::browse;
    std::optional<QString> m_selectedId;
    std::optional<LibraryItemDetail> m_loaded;
    std::optional<QString> m_detailError;
    int m_columns = 1;
    bool m_routeWatched = false;

    QVBoxLayout *m_sidebar = nullptr;
    QWidget *m_pageHost = nullptr;
    QVBoxLayout *m_pageLayout = nullptr;
    QWidget *m_browse = nullptr;      // kept while open: the search field and the list live on
    QVBoxLayout *m_browseExtras = nullptr;
    QWidget *m_resultArea = nullptr;
    QVBoxLayout *m_resultLayout = nullptr;
    QLineEdit *m_search = nullptr;
    QWidget *m_clearSearch = nullptr;
    ui::VirtualList *m_list = nullptr;
    std::unique_ptr<Results> m_source;
    QWidget *m_detailPage = nullptr;
    LibraryInstallFlow *m_install = nullptr;
    QWidget *m_phoneHeader = nullptr;
};

} // namespace kelvra
