// The list `Llista` of the open log's rows and its header label `Eti_Llista`, in a fixed-pitch font.
#pragma once

#include "logdata/log_store.h"

#include <QLabel>
#include <QListView>

namespace views {

class LogListModel;

class LogList : public QListView {
  Q_OBJECT
 public:
  explicit LogList(QWidget* parent);

  void setStore(const logdata::LogStore& store);
  LogListModel* listModel() const { return m_model; }
  // The row selected, -1 when none.
  int selectedRow() const;
  void setColours(const QColor& background, const QColor& text);

  // Where the cells' text starts inside the widget, so the header can stand over it.
  static constexpr int kTextIndent = 4;

 private:
  LogListModel* m_model = nullptr;
};

// The header over the list; it follows the list's horizontal scrolling.
class ListHeaderLabel : public QLabel {
  Q_OBJECT
 public:
  explicit ListHeaderLabel(QWidget* parent);
  void setScrollOffset(int pixels);
  void setColours(const QColor& background, const QColor& text);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int m_offset = 0;
};

}  // namespace views
