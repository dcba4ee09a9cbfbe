/*
 * Declares the exception hierarchy: a base that holds the message in two forms, a macro that makes
 * subclasses which only rename themselves, two classes that add an error number, and an assertion
 * macro that raises with the source position. Handlers catch by base class, so the derivation
 * chosen here decides which handlers see an error.
 */
#pragma once
// The run-time library's exception classes. Every error the layer raises is
// one of these; ClassName() gives the original platform's class name.

#include <QByteArray>
#include <QString>
#include <exception>

class Exception : public std::exception {
public:
    explicit Exception(const QString& message);
    ~Exception() override;

    const QString& Message() const { return FMessage; }
    void SetMessage(const QString& message);
    virtual QString ClassName() const { return QStringLiteral("Exception"); }
    // Returns the UTF-8 copy made at construction or in SetMessage, so the pointer stays valid
    // until the message changes or the exception is destroyed.
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// Each generated class inherits its base's constructors and returns its own name, stringized from
// the macro argument: TESSARAL_EXCEPTION(EReadError, EStreamError) gives "EReadError", which a
// handler for EStreamError or Exception catches.
#define TESSARAL_EXCEPTION(Name, Base)                                         \
    class Name : public Base {                                                 \
    public:                                                                    \
        using Base::Base;                                                      \
        QString ClassName() const override { return QStringLiteral(#Name); }   \
    };

TESSARAL_EXCEPTION(EAbort, Exception)
TESSARAL_EXCEPTION(EListError, Exception)
TESSARAL_EXCEPTION(EStringListError, Exception)
TESSARAL_EXCEPTION(EInvalidOperation, Exception)
TESSARAL_EXCEPTION(EConvertError, Exception)
TESSARAL_EXCEPTION(EAssertionFailed, Exception)
TESSARAL_EXCEPTION(EDatabaseError, Exception)
TESSARAL_EXCEPTION(EComponentError, Exception)
TESSARAL_EXCEPTION(EThread, Exception)
TESSARAL_EXCEPTION(EArgumentException, Exception)
TESSARAL_EXCEPTION(EArgumentOutOfRangeException, EArgumentException)
TESSARAL_EXCEPTION(EStreamError, Exception)
TESSARAL_EXCEPTION(EFCreateError, EStreamError)
TESSARAL_EXCEPTION(EFOpenError, EStreamError)
TESSARAL_EXCEPTION(EReadError, EStreamError)
TESSARAL_EXCEPTION(EWriteError, EStreamError)

// Errors that carry the system's error number (errno on this platform).
class EOSError : public Exception {
public:
    EOSError(const QString& message, int errorCode = 0) : Exception(message), FErrorCode(errorCode) {}
    int ErrorCode() const { return FErrorCode; }
    QString ClassName() const override { return QStringLiteral("EOSError"); }

private:
    int FErrorCode;
};

// EInOutError does not derive from EOSError, so a handler for EOSError catches neither it nor the
// two not-found classes below; both classes take an error number that defaults to 0.
class EInOutError : public Exception {
public:
    EInOutError(const QString& message, int errorCode = 0) : Exception(message), FErrorCode(errorCode) {}
    int ErrorCode() const { return FErrorCode; }
    QString ClassName() const override { return QStringLiteral("EInOutError"); }

private:
    int FErrorCode;
};

TESSARAL_EXCEPTION(EFileNotFoundException, EInOutError)
TESSARAL_EXCEPTION(EDirectoryNotFoundException, EInOutError)

// Raises EAssertionFailed naming the source file and line, as the original
// platform's Assert does: "<message> (<file>, line <n>)".
[[noreturn]] void RaiseAssertion(const QString& message, const char* file, int line);

// The do-while(0) makes the macro a single statement, so it nests under an unbraced if/else;
// __FILE__ and __LINE__ name the place of use, and cond is evaluated once.
#define TESSARAL_ASSERT(cond)                                                  \
    do {                                                                       \
        if (!(cond))                                                           \
            RaiseAssertion(QStringLiteral("Assertion failure"), __FILE__, __LINE__); \
    } while (0)
