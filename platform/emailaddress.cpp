#include "emailaddress.h"

#include "mimemessage.h"

namespace {

enum class PhraseKind { Atoms, Quotable, Encoded };

// How a display name may stand in a header: bare (RFC 5322 atext and blanks),
// as a quoted string (other printable ASCII), or only as encoded words.
PhraseKind phraseKind(const QString &text)
{
    static const QByteArray atextSpecials(" !#$%&'*+-/=?^_`{|}~");
    PhraseKind kind = PhraseKind::Atoms;
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u < 0x20 || u >= 0x7f)
            return PhraseKind::Encoded;
        const bool alnum = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
        if (!alnum && !atextSpecials.contains(char(u)))
            kind = PhraseKind::Quotable;
    }
    return kind;
}

} // namespace

QByteArray EmailAddress::toHeaderValue() const
{
    const QByteArray address = MimeMessage::withoutLineBreaks(m_address).trimmed().toUtf8();
    const QString name = MimeMessage::withoutLineBreaks(m_name).trimmed();
    if (name.isEmpty())
        return '<' + address + '>';

    QByteArray phrase;
    switch (phraseKind(name)) {
    case PhraseKind::Atoms:
        phrase = name.toLatin1();
        break;
    case PhraseKind::Quotable:
        phrase = '"' + name.toLatin1().replace('\\', "\\\\").replace('"', "\\\"") + '"';
        break;
    case PhraseKind::Encoded:
        phrase = MimeMessage::encodeWords(name);
        break;
    }
    return phrase + " <" + address + '>';
}
