#pragma once

#include <QtGlobal>

class FindContext;
class QTextStream;

// --tree: a line per node of the catalogue tree in display order, indented a
// tab per level, with its caption, number and how many products a click shows.
int printTree(const FindContext &context, QTextStream &out);
// --node: the products a click on the node shows, in list order.
int printNodeProducts(const FindContext &context, qint32 node, QTextStream &out);
