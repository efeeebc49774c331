#pragma once
// The room's join link as a QR code, in a modal card: the room's title, the 260 px code
// tile, the code with a space between every two characters in large gold monospaced
// type, a hint on the two ways in, and "Fechar".

#include <QCoroTask>
#include <QString>
#include <QWidget>

namespace kelvra {

class KelvraQrCode;

// "AB12CD" → "A B 1 2 C D".
[[nodiscard]] QString spacedRoomCode(const QString &code);

class RoomQrDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kQrSize = 260;
    static constexpr char kHint[] = "Aponta a câmera ou digita o código em Simulados > Entrar em sala.";

    RoomQrDialog(const QString &title, const QString &code, const QString &link, QWidget *parent = nullptr);

    // Over the window of context; completes when it has closed.
    static QCoro::Task<> show(QWidget *context, QString title, QString code, QString link);

    [[nodiscard]] KelvraQrCode *qrCode() const { return m_qr; }
    [[nodiscard]] QString codeText() const;
    [[nodiscard]] QWidget *closeButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KelvraQrCode *m_qr = nullptr;
    QWidget *m_codeLabel = nullptr;
    QWidget *m_close = nullptr;
};

} // namespace kelvra
