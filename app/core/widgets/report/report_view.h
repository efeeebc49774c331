#pragma once
// "Denunciar": the report form of one target. It loads the target's kind, shows its
// reasons as tiles, then (once one is chosen) up to three tags, the description with its
// counter and, for an urgent reason, the safety note; an AI reply gets the note on what is
// sent. It ends on a confirmation with the report's reference. In sheet mode it carries
// its own frame (handle, header, close button, send button); in dialog mode the desktop
// dialog's header and footer hold them (footer()).
//
// The form reaches the backend only through the actions it is given (see show_report.h).

#include "core/services/report_catalog.h"
#include "core/widgets/report/report_palette.h"
#include "core/widgets/report/report_target.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;

namespace kelvra {

class FilledActionButton;
class ReportOptionTile;
class ReportTagChip;

namespace ui {
class TextBlockView;
}

// The outcome of a call: a value, or the Portuguese message that replaces it.
struct ReportKindResult {
    std::optional<ReportKind> kind;
    QString error;
};
struct ReportSubmitResult {
    QString reference;
    QString error;
};

struct ReportFormActions {
    std::function<QCoro::Task<ReportKindResult>()> loadKind;
    std::function<QCoro::Task<ReportSubmitResult>(QString description, QString subkind, QStringList tags)> submit;
};

class ReportView : public QWidget {
    Q_OBJECT
public:
    static constexpr char kTitle[] = "Denunciar";
    static constexpr int kMaxTags = 3;
    static constexpr int kMinDescription = 10;
    static constexpr int kMaxDescription = 1000;
    static constexpr char kNoKindMessage[] = "Não deu para enviar agora. Tente de novo em instantes.";
    static constexpr char kUrgentNote[] =
        "Se alguém corre perigo agora, fale com um adulto de confiança ou ligue 190. Se a conversa é sobre se machucar, "
        "o CVV atende no 188, de graça e a qualquer hora.";
    static constexpr char kAiNote[] =
        "Vamos enviar o trecho desta resposta e a sua pergunta anterior para a equipe conseguir analisar.";
    static constexpr char kAnonymousNote[] = "Quem você denunciar não fica sabendo que foi você.";

    ReportView(ReportTarget target, ReportPalette palette, bool dialogMode, ReportFormActions actions, QWidget *parent = nullptr);
    ~ReportView() override;

    [[nodiscard]] const ReportTarget &target() const { return m_target; }
    [[nodiscard]] bool dialogMode() const { return m_dialogMode; }
    // Dialog mode: the footer row ("Cancelar" and the send button, or "Fechar").
    [[nodiscard]] QWidget *footer() const { return m_footer; }

    // What the form shows: "loading", "failed", "form" or "done".
    [[nodiscard]] QString phase() const;
    [[nodiscard]] const std::optional<ReportKind> &kind() const { return m_kind; }
    [[nodiscard]] QList<ReportOptionTile *> tiles() const { return m_tiles; }
    [[nodiscard]] QList<ReportTagChip *> chips() const { return m_chips; }
    [[nodiscard]] const QStringList &chosenTags() const { return m_tags; }
    [[nodiscard]] QPlainTextEdit *editor() const { return m_editor; }
    [[nodiscard]] FilledActionButton *sendButton() const { return m_send; }
    [[nodiscard]] QString counterText() const;
    [[nodiscard]] bool counterWarns() const;
    [[nodiscard]] bool canSend() const;
    [[nodiscard]] bool sending() const { return m_sending; }
    [[nodiscard]] const QString &loadError() const { return m_loadError; }
    [[nodiscard]] const QString &sendError() const { return m_sendError; }
    [[nodiscard]] const std::optional<QString> &reference() const { return m_reference; }
    [[nodiscard]] bool urgentNoteShown() const;
    [[nodiscard]] bool aiNoteShown() const;

    void chooseSubkind(int index);
    void toggleTag(const QString &code);
    void send();
    void retryLoad();

Q_SIGNALS:
    // The phase, the choices or the send state changed.
    void changed();
    // The form asks its frame to close (the sheet's or the confirmation's "Fechar").
    void closeRequested();

public:
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<> load();
    void requestRelayout();
    QCoro::Task<> doSend(QString description, QString subkind, QStringList tags);
    void buildForm();
    void showPhase();
    void refresh();
    void edited();
    [[nodiscard]] int trimmedLength() const;
    [[nodiscard]] const ReportSubkind *subkind() const;
    QWidget *buildSheetHeader();
    QWidget *buildConfirmation();
    QWidget *buildLoadFailure();
    QWidget *buildFooter();
    void refreshFooter();

    ReportTarget m_target;
    ReportPalette m_palette;
    bool m_dialogMode;
    ReportFormActions m_actions;

    std::optional<ReportKind> m_kind;
    int m_subkind = -1;
    QStringList m_tags;
    QString m_loadError;
    bool m_loading = true;
    bool m_sending = false;
    QString m_sendError;
    std::optional<QString> m_reference;

    QVBoxLayout *m_bodyHolder = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_sheetTop = nullptr; // handle, header and divider
    QPointer<QWidget> m_body;
    QList<ReportOptionTile *> m_tiles;
    QList<ReportTagChip *> m_chips;
    QWidget *m_tagSection = nullptr;
    QWidget *m_textSection = nullptr;
    QWidget *m_textLabel = nullptr;
    QVBoxLayout *m_textColumn = nullptr;
    QPlainTextEdit *m_editor = nullptr;
    ui::TextBlockView *m_counter = nullptr;
    QWidget *m_urgentNote = nullptr;
    QWidget *m_aiNote = nullptr;
    ui::TextBlockView *m_sendErrorView = nullptr;
    FilledActionButton *m_send = nullptr;
    QWidget *m_footer = nullptr;
    FilledActionButton *m_cancel = nullptr;
    FilledActionButton *m_close = nullptr;
    bool m_cutting = false;
};

} // namespace kelvra
