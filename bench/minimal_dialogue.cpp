// The least a divisor dialogue can do for the input 27: the system calls
// the divisor program makes, and nothing else. The benchmark's floor for
// a short run.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int main() {
    struct stat st;
    stat("delioci.dat", &st);
    int file = open("delioci.dat", O_RDWR | O_CREAT | O_EXCL, 0666);
    fstat(file, &st);
    static const char prompt[] = "uneti celobrojnu vrednost ciji se delioci deljivi sa tri traze";
    static const char closing[] = "svi delioci deljivi sa 3 su u fajlu \"delioci.dat\"";
    static const char records[] = "           3\r\n           9\r\n          27\r\n";
    char input[132];
    if (write(1, prompt, sizeof prompt - 1) < 0 || read(0, input, sizeof input) < 0 || write(1, "\r\n", 2) < 0 ||
        write(1, closing, sizeof closing - 1) < 0 || write(file, records, sizeof records - 1) < 0)
        return 1;
    close(file);
    return write(1, "\r\n", 2) < 0;
}
