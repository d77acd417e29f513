#pragma once
// A table of loaded records emptied for a test that fills it itself, and put back as it was when the
// guard goes.
#include <utility>

template <class Table>
class record_table_guard {
  public:
    explicit record_table_guard(Table& table) : table_(table), saved_(std::move(table)) { table_.clear(); }
    ~record_table_guard() { table_ = std::move(saved_); }
    record_table_guard(const record_table_guard&) = delete;
    record_table_guard& operator=(const record_table_guard&) = delete;

  private:
    Table& table_;
    Table saved_;
};
