import QtQuick
import QtQuick.Controls

// A label that shows its text exactly as given: markup in it is neither drawn nor followed, so
// a name or message from the backend cannot restyle the screen or make it fetch a picture.
// Every label that can show a backend text is one of these.
Label {
    textFormat: Text.PlainText
}
