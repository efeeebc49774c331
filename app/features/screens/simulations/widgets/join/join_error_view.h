#pragma once
// Why the invitation cannot be shown: a large round badge (gold for "age_restricted",
// red otherwise), a title and a message by the error code, and a row of outlined
// buttons. A signed-in student gets a way to the simulations ("Criar simulado solo"
// for "age_restricted", "Meus Simulados" otherwise); every code but "age_restricted"
// also offers "Tentar novamente".

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QBoxLayout;

namespace kelvra {

struct JoinErrorTexts {
    QString title;
    QString message;
    bool gold = false;

    [[nodiscard]] static JoinErrorTexts of(const QString &code);
};

class JoinErrorView : public QWidget {
    Q_OBJECT
public:
    JoinErrorView(const QString &code, bool signedIn, std::function<void()> toSimulations, std::function<void()> retry,
                  QWidget *parent = nullptr);

    [[nodiscard]] const JoinErrorTexts &texts() const { return m_texts; }
    // The buttons' labels, left to right.
    [[nodiscard]] QStringList buttonLabels() const { return m_labels; }
    [[nodiscard]] QWidget *button(const QString &label) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    JoinErrorTexts m_texts;
    QBoxLayout *m_row = nullptr;
    QStringList m_labels;
    QList<QWidget *> m_buttons;
};

} // namespace kelvra
