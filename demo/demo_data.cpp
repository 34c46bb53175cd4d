/*
 * Builds the demo backend's data set in memory and turns its records into the JSON that replies
 * carry. The constructor keeps the address and start time, then runs the seeders, which fill the
 * member lists with accounts, a content tree, courses and tickets dated relative to that time.
 * Records refer to each other by id only: a course tab names a directory, a directory its
 * children, a ticket its user and service. The lookups hand out pointers into those lists, and the
 * Json methods resolve the ids when a reply is built.
 */
#include "demo_data.h"

namespace demo {

namespace {
// Reduces a phone number to its digits so that spellings compare equal: "+1 (555) 010-0001" gives
// "15550100001". Text without digits gives an empty string, which userByLogin has to rule out.
QString digits(const QString &v)
{
    QString out;
    for (QChar c : v)
        if (c.isDigit())
            out += c;
    return out;
}

// Keeps Qt's difference between null and empty: QString() becomes JSON null, while "" stays an
// empty JSON string. A field that a record never set therefore goes out as null.
Json text(const QString &v)
{
    return v.isNull() ? Json(nullptr) : Json(s(v));
}
} // namespace

// The initialiser list sets base and now before the seeders use them for URLs and dates. base must
// have no trailing slash, because the paths appended to it start with one.
DemoData::DemoData(const QString &base_, const QDateTime &now_) : base(base_), now(now_)
{
    seedUsers();
    seedContents();
    seedCourses();
    seedTickets();
}

void DemoData::seedUsers()
{
    auto pic = [&](const QString &name) { return base + "/media/pictures/" + name; };
    // The user name doubles as the local part of the e-mail address. The initialiser is positional
    // and follows User's field order up to countryCode, so inserting a field there would shift
    // these values.
    auto student = [&](QString id, QString user, QString first, QString last, QString phone) {
        User u{id, user, first, last, user + "@quillbrook.test", phone, "Student", "Active", "Portland", "US"};
        u.password = "demo1234";
        return u;
    };
    User maya = student("1001", "student", "Maya", "Patel", "+15550100001");
    maya.profilePicture = pic("student.png");
    users << maya;

    User teacher = student("1002", "teacher", "Tomas", "Berg", "+15550100002");
    teacher.role = "Teacher";
    users << teacher;

    User email = student("1003", "newmail", "Nora", "Quinn", "+15550100003");
    email.emailVerified = false;
    users << email;

    User phone = student("1004", "newphone", "Ravi", "Iyer", "+919876543210");
    phone.city = "Pune";
    phone.countryCode = "IN";
    phone.phoneVerified = false;
    users << phone;

    User limited = student("1005", "devices", "Lena", "Fischer", "+4915550100005");
    limited.city = "Berlin";
    limited.countryCode = "DE";
    // Must stay equal to the number of devices seeded for user 1005 below; a higher limit would
    // leave the account a free slot.
    limited.deviceLimit = 4;
    users << limited;

    User form = student("1006", "form", "Omar", "Haddad", "+15550100006");
    form.formPending = true;
    users << form;

    const QStringList trainers[] = {{"2001", "Elena", "Rossi", "trainer-1.png"},
                                    {"2002", "Kwame", "Mensah", "trainer-2.png"},
                                    {"2003", "Sofia", "Lindqvist", "trainer-3.png"},
                                    {"2004", "Hiro", "Tanaka", ""}};
    for (const QStringList &t : trainers) {
        // The user name is the lower-cased first name, so row 2001 becomes "elena". The empty
        // braces leave phone null, and no password is set: userByLogin skips trainers, so a login
        // does not reach them.
        User u{t[0], t[1].toLower(), t[1],     t[2],       t[1].toLower() + ".trainer@quillbrook.test",
               {},   "Trainer",      "Active", "Portland", "US"};
        u.profilePicture = t[3].isEmpty() ? QString() : pic(t[3]);
        users << u;
    }

    // Lena is at her limit of four; the Office PC refuses its first reset.
    devices << Device{"301", "1005", "Google", "Pixel 7", "maya's PIXEL", "android", "dev-301"}
            << Device{"302", "1005", "Dell", "OptiPlex 7090", "OFFICE pc", "desktop_web", "dev-302", true}
            << Device{"303", "1005", "Lenovo", "ThinkPad X1", "", "desktop_web", "dev-303"}
            << Device{"304", "1005", "Apple", "iPhone 14", "", "IOS", "dev-304"};
}

// Creates the content with this id or reuses the existing one, since operator[] inserts a default
// entry for an absent key. A repeated id gets these four fields overwritten but keeps its data,
// children and dates. The reference points into the map, so callers fill in the rest straight
// away.
Content &DemoData::add(int id, const QString &title, const QString &type, int sequence)
{
    Content &c = contents[id];
    c.id = id;
    c.title = title;
    c.type = type;
    c.sequence = sequence;
    return c;
}

void DemoData::seedContents()
{
    // Children are plain ids and may be named before they exist, because contentJson looks them up
    // when a reply is built. It also makes a directory's data from this list, so data stays null
    // here.
    auto dir = [&](int id, const QString &title, int seq, QList<int> children) {
        add(id, title, "Directory", seq).children = children;
    };
    // serviceData is JSON text inside the object, hence the dump(). A video that is not Ready gets
    // an empty object as data, so 5103 offers no address to play.
    auto video = [&](int id, const QString &title, int seq, double duration, const QString &method,
                     const QString &status = "Ready") {
        Content &c = add(id, title, "RecordedVideos", seq);
        c.extraProperties = {{"Duration", duration}, {"Status", s(status)}, {"Method", s(method)}, {"SizeInMB", 12.5}};
        c.externalService = {{"serviceProvider", "Internal"}, {"serviceData", Json{{"LogsFrequency", 5}}.dump()}};
        const QString id_ = QString::number(id);
        if (status == "Ready")
            c.data = {{"url", s(base + "/stream/" + id_)},
                      {"viewUrl", s(base + "/pages/video/" + id_)},
                      {"logsURL", s(base + "/content/" + id_ + "/playbacklog")},
                      {"playbackId", s("pb-" + id_)}};
        else
            c.data = Json::object();
    };
    auto material = [&](int id, const QString &title, int seq, const QString &kind, const QString &source,
                        bool download, const QString &provider = "Internal") {
        Content &c = add(id, title, "StudyMaterial", seq);
        c.externalService = {{"serviceProvider", s(provider)}};
        c.data = {{"Source", s(source)}, {"AllowDownload", download}, {"Type", s(kind)}};
    };
    auto exam = [&](int id, const QString &title, int seq) {
        Content &c = add(id, title, "Exam", seq);
        c.extraProperties = {{"Questions", 10}, {"DurationMinutes", 20}};
        c.data = {{"examID", s("ex-" + QString::number(id))}};
    };
    // startSecs counts from now and lengthSecs from the start. 5106 passes 20 * 60 and 3600, so it
    // opens 20 minutes after now and closes an hour later. A negative start gives a past class:
    // 5206 began a day ago and ended 23 hours ago.
    auto live = [&](int id, const QString &title, int seq, qint64 startSecs, qint64 lengthSecs, bool sdk) {
        Content &c = add(id, title, "LiveClass", seq);
        const QDateTime start = now.addSecs(startSecs);
        c.availableFrom = start;
        c.availableTo = start.addSecs(lengthSecs);
        const QString join = base + "/pages/meeting/" + QString::number(id);
        // With the SDK, the meeting id and password travel in data beside the join address;
        // otherwise the address stands alone. Flags occur as booleans and as text, so a reader
        // must accept true, "true" and "TRUE".
        if (sdk) {
            c.data = {{"openInSDK", true},
                      {"meetingId", "84512345678"},
                      {"password", "quill"},
                      {"registrantAllow", "TRUE"},
                      {"joining_Url", s(join + "?pwd=registrant-pass&tk=webinar-token-1")}};
            c.extraProperties = {
                {"ShowMeetingID", true}, {"ShowMeetingPassword", "true"}, {"ShowParticipantsButton", false}};
        } else {
            c.data = {{"openInSDK", false}, {"joining_Url", s(join)}};
            c.extraProperties = {{"ShowInviteUrl", "true"}};
        }
    };
    const QString media = base + "/media/";
    const qint64 hour = 3600, day = 24 * hour;

    // Algebra Foundations: three tabs, every content kind, a nested folder, a processing video.
    dir(5000, "Lectures", 1, {5100, 5200, 5300});
    dir(5100, "Chapter 1: Linear equations", 1, {5101, 5102, 5103, 5104, 5105, 5106, 5110});
    video(5101, "Solving linear equations", 1, 754, "Standard");
    video(5102, "Graphing lines", 2, 3725, "Premium");
    video(5103, "Slopes explained (uploading)", 3, 0, "Standard", "Processing");
    material(5104, "Linear equations handbook", 4, "pdf", media + "handbook.pdf", false);
    exam(5105, "Chapter 1 quiz", 5);
    live(5106, "Live Q&A: linear equations", 6, 20 * 60, hour, true);
    dir(5110, "Extra practice", 7, {5111});
    material(5111, "Practice problems (web)", 1, "web", base + "/pages/material/5111", false);
    dir(5200, "Chapter 2: Quadratics", 2, {5201, 5202, 5203, 5204, 5205, 5206});
    video(5201, "Factoring quadratics", 1, 30, "Premium");
    material(5202, "Course syllabus", 2, "document", media + "docs/syllabus.docx", false);
    material(5203, "Formula sheet", 3, "PDF", media + "handbook.pdf", true);
    live(5204, "Office hours", 4, day + 2 * hour, hour, false);
    exam(5205, "Midterm exam", 5);
    live(5206, "Kick-off session (recorded earlier)", 6, -day, hour, false);
    dir(5300, "Resources", 3, {5301, 5302, 5303, 5304});
    material(5301, "Reading list", 1, "web", base + "/pages/material/unused", false, "VSS");
    // This has to follow material(), whose assignment replaces the whole data object. The Source
    // given above ends in "unused", which is not a number, so the page route answers 404 for it;
    // viewUrl is the address that opens.
    contents[5301].data["viewUrl"] = s(base + "/pages/material/5301");
    // Course packs large enough to show a download's progress, its resume and the space it takes.
    material(5302, "Course pack (5 MB)", 2, "pdf", media + "large/course-pack-5mb.pdf", true);
    material(5303, "Course pack (20 MB)", 3, "pdf", media + "large/course-pack-20mb.pdf", true);
    material(5304, "Course pack (50 MB)", 4, "pdf", media + "large/course-pack-50mb.pdf", true);
    dir(6000, "Practice", 2, {6100});
    dir(6100, "Problem sets", 1, {6101, 6102, 6103});
    exam(6101, "Problem set 1", 1);
    material(6102, "Problem set 1 (PDF)", 2, "pdf", media + "handbook.pdf", false);
    // A material whose file is gone from the server: the viewers' failure path.
    material(6103, "Problem set 2 (PDF, missing file)", 3, "pdf", media + "problem-set-2.pdf", true);
    dir(7000, "Live sessions", 3, {7100});
    dir(7100, "This week", 1, {7101});
    live(7101, "Algebra workshop", 1, 3 * hour, hour, true);

    // Organic Chemistry and the smaller courses.
    dir(8000, "Lectures", 1, {8100});
    dir(8100, "Unit 1: Carbon compounds", 1, {8101, 8102, 8103});
    video(8101, "Alkanes and alkenes", 1, 1260, "Standard");
    live(8102, "Lab briefing", 2, 30 * hour, 90 * 60, false);
    material(8103, "Lab safety rules", 3, "pdf", media + "handbook.pdf", true);
    // Shared by the seeded courses other than pv-101, so a change to this directory shows in all
    // of them.
    dir(9000, "Overview", 1, {9100});
    dir(9100, "Welcome", 1, {9101, 9102});
    video(9101, "Welcome to the course", 1, 95, "Standard");
    material(9102, "Course guide", 2, "web", base + "/pages/material/9102", false);
}

// Needs directory 7100, which the constructor has already seeded. Call it once: a second call
// would overwrite content 7102 but append its id to the children again, listing it twice. With
// minutes = 10 the class opens 600 seconds after now and lasts an hour.
void DemoData::addLiveClassSoon(int minutes)
{
    constexpr int id = 7102;
    Content &c = add(id, "Live class starting soon", "LiveClass", 2);
    c.availableFrom = now.addSecs(minutes * 60);
    c.availableTo = c.availableFrom.addSecs(3600);
    c.data = {{"openInSDK", false}, {"joining_Url", (base + "/pages/meeting/" + QString::number(id)).toStdString()}};
    contents[7100].children << id;
}

void DemoData::seedCourses()
{
    // One row per course, with dates in whole days from now, negative for the past. An empty
    // optional becomes JSON null. Rows are initialised by position, so a new field belongs at the
    // end with a default, like productAsText.
    struct CourseSeed
    {
        QString id, title, productTitle, subscription, status;
        Json rating;
        QString thumbnail; // file under pictures/, or empty
        QStringList trainers;
        qint64 startDays; // relative to now
        std::optional<qint64> endDays, expiresDays;
        QList<QPair<int, QString>> tabs;
        bool productAsText = false;
    };
    // pv-104 runs for another 100 days but its access lapsed 5 days ago; pv-105 ended 2 days ago
    // with 30 days of access left; pv-108 starts in 14 days. pv-109 spells its subscription in
    // capitals, so readers must compare that value without regard to case.
    const QList<CourseSeed> seeds = {
        {"pv-101",
         "Algebra Foundations",
         "Mathematics",
         "Enrolled",
         "Active",
         "4.6",
         "course-1.png",
         {"2001", "2002"},
         -30,
         120,
         365,
         {{5000, "Lectures"}, {6000, "Practice"}, {7000, "Live sessions"}}},
        {"pv-102",
         "Organic Chemistry",
         "Chemistry",
         "Allowed",
         "Active",
         nullptr,
         "course-2.png",
         {"2001", "2002", "2003", "2004"},
         -10,
         200,
         std::nullopt,
         {{8000, "Lectures"}, {9000, "Overview"}},
         true},
        {"pv-103",
         "World History",
         "Humanities",
         "Unenrolled",
         "Active",
         "4.2",
         "course-3.png",
         {"2003"},
         -60,
         300,
         std::nullopt,
         {{9000, "Overview"}}},
        {"pv-104",
         "Physics I (access expired)",
         "Physics",
         "Enrolled",
         "Active",
         "4.8",
         "course-4.png",
         {"2002"},
         -200,
         100,
         -5,
         {{9000, "Overview"}}},
        {"pv-105",
         "Creative Writing (ended)",
         "Humanities",
         "Enrolled",
         "Active",
         "3.9",
         "course-5.png",
         {},
         -120,
         -2,
         30,
         {{9000, "Overview"}}},
        {"pv-106",
         "Data Science (blocked)",
         "Computing",
         "Blocked",
         "Active",
         "4.1",
         "course-6.png",
         {"2004"},
         -15,
         90,
         std::nullopt,
         {{9000, "Overview"}}},
        {"pv-107",
         "Statistics (draft)",
         "Mathematics",
         "Enrolled",
         "Draft",
         "4.0",
         "course-1.png",
         {},
         -15,
         90,
         std::nullopt,
         {{9000, "Overview"}}},
        {"pv-108",
         "Calculus II (starts soon)",
         "Mathematics",
         "Enrolled",
         "Active",
         "4.4",
         "course-2.png",
         {"2001"},
         14,
         180,
         std::nullopt,
         {{9000, "Overview"}}},
        {"pv-109",
         "Music Theory",
         "Arts",
         "ENROLLED",
         "Active",
         nullptr,
         "",
         {},
         -3,
         std::nullopt,
         std::nullopt,
         {{9000, "Overview"}}},
    };
    for (const CourseSeed &c : seeds) {
        const QString thumb = c.thumbnail.isEmpty() ? QString() : base + "/media/pictures/" + c.thumbnail;
        // mid(3) drops the "pv-" prefix, so pv-101 gets the product id p-101. Course ids must keep
        // a three-character prefix.
        Json product = {{"productID", s("p-" + c.id.mid(3))},
                        {"productTitle", s(c.productTitle)},
                        {"isFeaturedProduct", false},
                        {"productThumbnailType", "Image"},
                        {"productThumbnailPath", text(thumb)}};
        // A tab carries its directory's id and title but not the contents, which have to be
        // fetched by that id. The id goes out as text, although contents is keyed by int.
        Json items = Json::array();
        for (const auto &[id, title] : c.tabs)
            items.push_back({{"id", s(QString::number(id))},
                             {"type", "Content"},
                             {"title", s(title)},
                             {"status", "Active"},
                             {"availableFrom", iso(now.addDays(c.startDays))},
                             {"availableTo", nullptr},
                             {"isContentAvailableForDemo", false},
                             {"properties", nullptr}});
        Json trainers = Json::array();
        for (const QString &t : c.trainers)
            trainers.push_back(s(t));
        // The trainer ids go out as JSON text inside the object, for pv-101 the string
        // ["2001","2002"]. Without trainers the key is left out rather than set to an empty list.
        Json properties = Json::object();
        if (!c.trainers.isEmpty())
            properties["trainers"] = trainers.dump();
        // Start and end appear twice, at the top level and as the single entry of accessDates,
        // from the same offsets, so keep both in step. product is a nested object except for
        // pv-102, which sends it as JSON text.
        Json course = {{"productVariantID", s(c.id)},
                       {"productVariantTitle", s(c.title)},
                       {"properties", properties},
                       {"isFeaturedProductVariant", c.id == "pv-101"},
                       {"rating", c.rating},
                       {"productVariantStatus", s(c.status)},
                       {"pricingStatus", "Paid"},
                       {"shortDescription", s("A demo course: " + c.title + ".")},
                       {"longDescription",
                        s("This course is part of the Quillbrook demo catalogue. " + c.title
                          + " shows one of the states a course can be in.")},
                       {"productVariantThumbnailType", "Image"},
                       {"productVariantThumbnailPath", text(thumb)},
                       {"startDate", iso(now.addDays(c.startDays))},
                       {"endDate", c.endDays ? iso(now.addDays(*c.endDays)) : Json(nullptr)},
                       {"productVariantIsVisible", true},
                       {"subscriptionStatus", s(c.subscription)},
                       {"enrollmentType", "Manual"},
                       {"accessDates",
                        Json::array({{{"startDate", iso(now.addDays(c.startDays))},
                                      {"endDate", c.endDays ? iso(now.addDays(*c.endDays)) : Json(nullptr)}}})},
                       {"productVariantItems", items},
                       {"expiresAt", c.expiresDays ? iso(now.addDays(*c.expiresDays)) : Json(nullptr)},
                       {"product", c.productAsText ? Json(product.dump()) : product}};
        courses << course;
    }
}

void DemoData::seedTickets()
{
    ticketServices << Json{{"id", "1"}, {"title", "Technical Support"}} << Json{{"id", "2"}, {"title", "Billing"}}
                   << Json{{"id", "3"}, {"title", "Academic Office"}};
    // Replies must be added oldest first, because ticketJson takes the last element as the latest,
    // here the one from two days ago. The first was written 600 seconds after the ticket was
    // opened.
    Ticket quiz{1,
                "1001",
                "1",
                "Cannot open the chapter 1 quiz",
                "The quiz page stays blank after I press Attempt.",
                "Opened",
                now.addDays(-3)};
    quiz.replies << TicketReply{"Maya", "Patel", "Student", "It happens on my laptop and my phone.",
                                now.addDays(-3).addSecs(600)}
                 << TicketReply{"Support", "Team", "Management",
                                "Thanks Maya, we are looking into it. Could you try again now?", now.addDays(-2)};
    Ticket invoice{2,        "1001",          "2", "Invoice copy", "Please send me a copy of my last invoice.",
                   "Closed", now.addDays(-20)};
    invoice.replies << TicketReply{"Billing", "Desk", "Management", "Sent to your e-mail address.", now.addDays(-19)};
    Ticket certificate{3,
                       "1001",
                       "3",
                       "Certificate request",
                       "When will the certificate for Physics I be issued?",
                       "Opened",
                       now.addSecs(-7200)};
    tickets << quiz << invoice << certificate;
}

// Returns a pointer into users, or nullptr for an unknown id. The caller can change the record in
// place, but adding or removing users may move the elements, so don't keep the pointer across such
// a change. The same goes for the ticket and device lookups.
User *DemoData::userById(const QString &id)
{
    for (User &u : users)
        if (u.id == id)
            return &u;
    return nullptr;
}

// User name and e-mail are compared without regard to case or surrounding blanks. The first match
// in list order wins.
User *DemoData::userByLogin(const QString &login)
{
    const QString l = login.trimmed().toLower();
    const QString d = digits(login);
    for (User &u : users) {
        if (u.role == "Trainer")
            continue;
        // The whole phone number has to match, country code included: "+1 555 010 0001" finds
        // 1001, "555 010 0001" does not. The minimum of 6 digits keeps a login without digits from
        // matching a user with an empty phone, as both reduce to "".
        if (u.username.toLower() == l || u.email.toLower() == l || (d.size() >= 6 && digits(u.phone) == d))
            return &u;
    }
    return nullptr;
}

Ticket *DemoData::ticket(int id)
{
    for (Ticket &t : tickets)
        if (t.id == id)
            return &t;
    return nullptr;
}

QList<Device *> DemoData::devicesOf(const QString &userId)
{
    QList<Device *> out;
    for (Device &d : devices)
        if (d.userId == userId)
            out << &d;
    return out;
}

// The phone number goes out under two keys. The password, verification flags, device limit and
// pending form are left out. withCourses copies the whole catalogue whoever the user is, since
// subscriptionStatus is fixed in each course record and not worked out per user.
Json DemoData::userJson(const User &u, bool withCourses) const
{
    Json j = {{"id", s(u.id)},
              {"username", s(u.username)},
              {"firstName", text(u.firstName)},
              {"lastName", text(u.lastName)},
              {"email", text(u.email)},
              {"phone", text(u.phone)},
              {"mobile", text(u.phone)},
              {"role", s(u.role)},
              {"status", s(u.status)},
              {"city", text(u.city)},
              {"countryCode", text(u.countryCode)},
              {"profilePicture", text(u.profilePicture)},
              {"extraProperties", text(u.extraProperties)}};
    if (withCourses) {
        Json list = Json::array();
        for (const Json &c : courses)
            list.push_back(c);
        j["productVariants"] = list;
    }
    return j;
}

// Returns a copy, so changes to it don't reach courses. operator[] on a const Json requires the
// key to exist; seedCourses sets it on each entry, and a course added elsewhere needs it too.
Json DemoData::courseById(const QString &id) const
{
    for (const Json &c : courses)
        if (c["productVariantID"] == s(id))
            return c;
    return nullptr;
}

// Without full, data is null: a listing shows that an item exists but not its addresses. With
// full, a directory gets its children and other types their stored data.
Json DemoData::contentJson(const Content &c, bool full) const
{
    Json data = nullptr;
    if (full && c.type == "Directory") {
        Json children = Json::array();
        // Rendering children without full stops the recursion after one level: 5100 lists folder
        // 5110 but not 5111 inside it, which takes another request. As this method is const,
        // contents[child] returns a default Content for an unknown id instead of inserting one,
        // and that child would be sent with id "0".
        for (int child : c.children)
            children.push_back(contentJson(contents[child], false));
        data = {{"children", children}};
    } else if (full) {
        data = c.data;
    }
    // Dates that were not set become null through iso(). The null check on extraProperties is
    // needed because dumping a null value would send the text "null".
    return {{"id", s(QString::number(c.id))},
            {"title", s(c.title)},
            {"type", s(c.type)},
            {"viewBy", "Enrolled"},
            {"isContentAvailableForDemo", false},
            {"externalService", c.externalService},
            {"availableFrom", iso(c.availableFrom)},
            {"availableTo", iso(c.availableTo)},
            {"sequence", c.sequence},
            {"data", data},
            {"extraProperties", c.extraProperties.is_null() ? Json(nullptr) : Json(c.extraProperties.dump())}};
}

Json DemoData::replyJson(const TicketReply &r) const
{
    return {{"reply", s(r.reply)},
            {"createdAt", iso(r.createdAt)},
            {"user", {{"firstName", s(r.firstName)}, {"lastName", s(r.lastName)}, {"type", s(r.type)}}}};
}

// The service id is replaced by the whole service record, or by null when none matches. Just the
// last reply is included, or null without replies, as for ticket 3.
Json DemoData::ticketJson(const Ticket &t) const
{
    Json service = nullptr;
    for (const Json &sv : ticketServices)
        if (sv["id"] == s(t.serviceId))
            service = sv;
    return {{"id", t.id},
            {"subject", s(t.subject)},
            {"body", s(t.body)},
            {"status", s(t.status)},
            {"createdAt", iso(t.createdAt)},
            {"service", service},
            {"lastTicketReply", t.replies.isEmpty() ? Json(nullptr) : replyJson(t.replies.last())}};
}

Json DemoData::deviceJson(const Device &d) const
{
    return {{"id", s(d.id)},
            {"brandName", s(d.brandName)},
            {"model", s(d.model)},
            {"deviceName", s(d.deviceName)},
            {"platform", s(d.platform)},
            {"ip", nullptr}};
}

// Built from constants on each call; it reads no member, so the form does not depend on the user.
Json DemoData::loginForm() const
{
    // properties is turned into JSON text that the client has to parse again. A field without
    // options gets a real null, not the text "null".
    auto field = [](const char *key, const char *name, const char *type, bool required, const char *error = nullptr,
                    Json properties = nullptr) {
        Json f = {{"key", key},
                  {"displayName", name},
                  {"type", type},
                  {"isRequired", required},
                  {"error", error ? Json(error) : Json(nullptr)},
                  {"properties", properties.is_null() ? Json(nullptr) : Json(properties.dump())}};
        return f;
    };
    // checked is text here, and Chemistry starts ticked. The radio list below writes DisplayName
    // with a capital, and its last item has a boolean for checked, so a reader must accept both
    // spellings and both types.
    Json checkboxes = {{"CheckboxItems",
                        Json::array({{{"displayName", "Mathematics"}, {"value", "math"}, {"checked", "false"}},
                                     {{"displayName", "Chemistry"}, {"value", "chemistry"}, {"checked", "true"}},
                                     {{"displayName", "History"}, {"value", "history"}, {"checked", "false"}}})}};
    Json radios = {{"RadioButtonItems",
                    Json::array({{{"DisplayName", "Online"}, {"value", "online"}, {"checked", "true"}},
                                 {{"DisplayName", "On campus"}, {"value", "campus"}, {"checked", "false"}},
                                 {{"DisplayName", "Hybrid"}, {"value", "hybrid"}, {"checked", false}}})}};
    // The select's choices are bare strings under Options, unlike the item objects of the checkbox
    // and radio fields.
    Json fields = Json::array({
        field("preferredName", "Preferred name", "text", true, "Please enter your preferred name"),
        field("about", "About you", "textarea", false),
        // Capitalised keys: the client reads field keys case-insensitively.
        {{"Key", "graduationYear"},
         {"DisplayName", "Graduation year"},
         {"Type", "NUMBER"},
         {"IsRequired", "true"},
         {"Error", "Please enter your graduation year"}},
        field("birthDate", "Date of birth", "date", false),
        field("guardianPhone", "Guardian phone", "tel", false),
        field("interests", "Interests", "checkbox", true, "Please pick at least one interest", checkboxes),
        field("studyMode", "Study mode", "radio", false, nullptr, radios),
        field("campus", "Campus", "select", false, nullptr, {{"Options", Json::array({"North", "South"})}}),
    });
    return {{"id", "frm-201"},
            {"title", "Complete your profile"},
            {"description", "A few details help us set up your courses."},
            {"isRequired", false},
            {"fields", fields}};
}

} // namespace demo
