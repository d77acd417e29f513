#pragma once
// A seam is a table of function pointers through which one subsystem calls another that it may not
// include, or that a test must be able to replace. A test changes entries of a table for its own
// duration only: the guard keeps the table as it was and puts it back when it goes.

template <class Table>
class seam_guard {
  public:
    explicit seam_guard(Table& table) : table_(table), saved_(table) {}
    ~seam_guard() { table_ = saved_; }
    seam_guard(const seam_guard&) = delete;
    seam_guard& operator=(const seam_guard&) = delete;

  private:
    Table& table_;
    Table saved_;
};
