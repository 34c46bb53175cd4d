import QtQuick
import QtQuick.Controls
import Quillbrook

// The web view is loaded by address and typed only at run time; qmllint 6.4 cannot follow it,
// so the lines that read it carry their own suppression.

// An exam's page: the title, a thin progress line while the page loads, and the exam service's
// page in the web view.
ViewerPage {
    id: screen
    objectName: "ExamContentView"
    property string redirectUrl
    readonly property Item viewer: body.item // qmllint disable type
    loading: body.item !== null && body.item.loading // qmllint disable type

    Component.onCompleted: body.setSource("qrc:/qt/qml/Quillbrook/components/ContentWebView.qml", {"address": screen.redirectUrl})

    Loader {
        id: body
        anchors.fill: parent
    }
}
