#pragma once
// The modules of a QR symbol, encoded by libqrencode: a square of dark and light cells,
// without any quiet zone (painters add their own).

#include <QByteArray>
#include <QString>
#include <vector>

namespace kelvra::documents {

// Error-correction levels: Low keeps the symbol smallest (square modules printed large),
// Medium survives a rounded drawing and a small print.
enum class QrLevel : quint8 { Low, Medium };

class QrMatrix {
public:
    // Encodes text as UTF-8 at an error-correction level. Empty when the text cannot be
    // encoded.
    [[nodiscard]] static QrMatrix encode(const QString &text, QrLevel level = QrLevel::Medium);

    [[nodiscard]] int size() const { return m_size; }
    [[nodiscard]] bool isEmpty() const { return m_size == 0; }
    // Outside the symbol counts as light.
    [[nodiscard]] bool dark(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < m_size && y < m_size && m_cells[std::size_t(y * m_size + x)];
    }

private:
    int m_size = 0;
    std::vector<bool> m_cells;
};

} // namespace kelvra::documents
