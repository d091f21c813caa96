#pragma once
// Lists of strings, each with an object attached.
#include "vcl/Persistent.h"

#include <string>
#include <string_view>
#include <vector>

namespace standin::vcl {

class TStream;

// The strings of a list and what can be done with any list of them. Look-ups ignore the case of
// ASCII letters. Indexes outside the list raise EListError.
class TStrings : public TPersistent {
public:
    virtual int Count() const = 0;
    virtual std::string Strings(int Index) const = 0;
    virtual void SetStrings(int Index, const std::string& S);
    virtual TObject* Objects(int Index) const;
    virtual void SetObjects(int Index, TObject* AObject);
    virtual void Insert(int Index, const std::string& S) = 0;
    virtual void Delete(int Index) = 0;
    virtual void Clear() = 0;

    // Appends S; the index it got.
    virtual int Add(const std::string& S);
    int AddObject(const std::string& S, TObject* AObject);
    void AddStrings(TStrings* Strings);
    // The first string equal to S without regard to case, -1 when none.
    virtual int IndexOf(std::string_view S) const;
    int IndexOfObject(TObject* AObject) const;

    // The strings, each followed by CR LF.
    std::string Text() const;
    // Replaces the strings by the lines of Value (ended by CR LF, LF or CR).
    void SetText(std::string_view Value);
    void SaveToStream(TStream* Stream) const;
    void SaveToFile(const std::string& FileName) const;

    // From another TStrings: the same strings and objects.
    void Assign(TPersistent* Source) override;
};

class TStringList : public TStrings {
public:
    ~TStringList() override = default; // attached objects are not freed
    int Count() const override { return int(items_.size()); }
    std::string Strings(int Index) const override;
    void SetStrings(int Index, const std::string& S) override;
    TObject* Objects(int Index) const override;
    void SetObjects(int Index, TObject* AObject) override;
    void Insert(int Index, const std::string& S) override;
    void Delete(int Index) override;
    void Clear() override { items_.clear(); }

private:
    struct Item {
        std::string string;
        TObject* object = nullptr;
    };
    void check(int Index) const;
    std::vector<Item> items_;
};

} // namespace standin::vcl
