// The cells of a grid with their colours, as the result grid keeps them
// (analysis/result_grid.h lays the lot's results out in one).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qirel {

inline constexpr int kGridColumnWidth = 1500;  // twips, every column when laid out

// A colour of the records: red + 256 × green + 65536 × blue.
using GridColor = std::uint32_t;
inline constexpr GridColor kGridBlack = 0;

// The cells of a grid with their colours, the fixed rows and columns, the
// column widths (twips), the font size, and the current cell. Reading
// outside the grid gives "" and black; writing outside changes nothing.
//
// Hide() and Show() bracket a run of changes: the listener hears of them once,
// at the outermost Show(). A change outside such a run is told at once.
class ResultGridModel {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        // Anything may have changed: the shape, texts, colours, widths, font.
        virtual void GridChanged() = 0;
        // Only the text or colour of one cell changed.
        virtual void CellChanged(int row, int col) = 0;
    };

    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    bool Contains(int row, int col) const { return row >= 0 && row < rows_ && col >= 0 && col < cols_; }

    // The row count; cells of new rows are empty and black, rows beyond are
    // dropped.
    void SetRows(int rows);
    // The column count; every cell becomes empty and black and every new
    // column gets the standard width.
    void SetCols(int cols);
    // Every cell empty and black; the shape stays.
    void Clear();

    int FixedRows() const { return fixedRows_; }
    int FixedCols() const { return fixedCols_; }
    void SetFixed(int rows, int cols);

    const std::string& Text(int row, int col) const;
    GridColor Color(int row, int col) const;
    // The text only; the cell keeps its colour.
    void SetText(int row, int col, std::string_view text);
    // The colour, then the text.
    void SetCell(int row, int col, std::string_view text, GridColor color);

    // Width of a column in twips (0 outside the grid).
    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);

    double FontSize() const { return fontSize_; }
    void SetFontSize(double points);

    // The current cell (-1, -1 when none): the view moves it, the cell
    // routines leave it where it is.
    int CurrentRow() const { return currentRow_; }
    int CurrentCol() const { return currentCol_; }
    void SetCurrent(int row, int col);

    void Hide();
    void Show();
    bool Visible() const { return hidden_ == 0; }

    // One listener (the window's view); nullptr for none. Not owned.
    void SetListener(Listener* listener) { listener_ = listener; }
    Listener* GetListener() const { return listener_; }

private:
    std::size_t At(int row, int col) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(col);
    }
    void Changed();
    void CellTouched(int row, int col);

    int rows_ = 0;
    int cols_ = 0;
    int fixedRows_ = 0;
    int fixedCols_ = 0;
    std::vector<std::string> text_;
    std::vector<GridColor> color_;
    std::vector<int> widths_;
    double fontSize_ = 9;
    int currentRow_ = -1;
    int currentCol_ = -1;
    int hidden_ = 0;
    bool pending_ = false;
    Listener* listener_ = nullptr;
};

}  // namespace qirel
