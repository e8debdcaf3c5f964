#pragma once
// The kinds of drawn object the documents count and convert, known by their
// stored class names so that a document can tell them apart whichever kinds
// this build links.

namespace vesk {
class CObject;
}

enum class DrawKind { Other, Text, Bliss, DatabaseSymbol, OldDatabaseSymbol, Embedded, Picture };

DrawKind KindOf(const vesk::CObject* obj);
