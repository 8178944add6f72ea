// Figures a bill keeps per grid row (the item records, the lines' totals). Each row's figures live apart
// from the list that orders them, so a line inserted or deleted near the top moves pointers, not the
// figures themselves: a record is a few hundred bytes and a bill may have thousands of lines.
#pragma once
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace brennick {

template <class T>
class RowRecords {
 public:
  std::size_t size() const { return rows_.size(); }
  // Rows added hold empty figures.
  void resize(std::size_t n) {
    const std::size_t had = rows_.size();
    rows_.resize(n);
    for (std::size_t i = had; i < n; ++i) rows_[i] = std::make_unique<T>();
  }
  void assign(std::size_t n, const T& value) {
    rows_.clear();
    rows_.reserve(n);
    for (std::size_t i = 0; i < n; ++i) rows_.push_back(std::make_unique<T>(value));
  }
  T& operator[](std::size_t row) { return *rows_[row]; }
  const T& operator[](std::size_t row) const { return *rows_[row]; }
  const T& at(std::size_t row) const { return *rows_.at(row); }
  // The value goes in before `row` (at the end when row is the size).
  void insert(std::size_t row, T value = T{}) {
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(row), std::make_unique<T>(std::move(value)));
  }
  void erase(std::size_t row) { rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row)); }

 private:
  std::vector<std::unique_ptr<T>> rows_;
};

}  // namespace brennick
