// Creating the view's find bar.

#include "treelist/TreeListView.h"

void TTreeListView::CreateSearchBar() {}
