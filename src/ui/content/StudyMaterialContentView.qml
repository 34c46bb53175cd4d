import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quillbrook

// The web view is loaded by address, so that the PDF viewer does not load the web engine, and
// it is typed only at run time; qmllint 6.4 cannot follow it, so the lines that read it (and
// the id the loaded viewer reaches) carry their own suppression.

// A study material's page: the title, a thin progress line while the page loads, the download
// button where downloads are allowed, and the material: in the in-app PDF viewer (a PDF on
// Android) or in the web view. The screen stays awake while the page is open.
ViewerPage {
    id: screen
    objectName: "StudyMaterialContentView"
    property string sourceUrl
    property bool allowDownload: false
    property string type
    readonly property Item viewer: body.item // qmllint disable type
    loading: !controller.pdfViewer && body.item !== null && body.item.loading // qmllint disable type

    StudyMaterialViewController {
        id: controller
        sourceUrl: screen.sourceUrl
        type: screen.type
    }

    actions: ToolButton {
        objectName: "downloadButton"
        visible: screen.allowDownload
        text: "\u2B07"
        font.pixelSize: 20
        Material.foreground: Theme.onPrimary
        onClicked: controller.launchUrl()
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Download")
        Accessible.onPressAction: clicked()
    }

    Component.onCompleted: {
        if (!DeviceServices.keepAwake)
            DeviceServices.setKeepAwake(true)
        if (controller.pdfViewer)
            body.sourceComponent = pdfViewer
        else
            body.setSource("qrc:/qt/qml/Quillbrook/components/ContentWebView.qml", {"address": controller.pageUrl})
    }
    Component.onDestruction: {
        if (DeviceServices.keepAwake)
            DeviceServices.setKeepAwake(false)
    }

    Loader {
        id: body
        anchors.fill: parent
    }
    Component {
        id: pdfViewer
        StudyMaterialPdfViewer { source: screen.sourceUrl } // qmllint disable unqualified
    }
}
