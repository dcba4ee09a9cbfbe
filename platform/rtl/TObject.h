#pragma once
// The root of the class tree: a virtual destructor and the class name.

#include <QString>

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    virtual QString ClassName() const { return QStringLiteral("TObject"); }
};

// Frees an object and clears the pointer, as FreeAndNil does.
template <typename T>
void FreeAndNil(T*& object)
{
    T* tmp = object;
    object = nullptr;
    delete tmp;
}
