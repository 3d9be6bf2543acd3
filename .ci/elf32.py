"""Writes the smallest useful 32-bit x86 Linux program: it exits with status 0.

Usage: elf32.py FILE. CI runs it to learn whether this machine runs 32-bit code at all."""
import os
import struct
import sys

BASE = 0x08048000
CODIGO = bytes([0x31, 0xDB,              # xor ebx, ebx      (status 0)
                0xB8, 0x01, 0, 0, 0,     # mov eax, 1        (exit)
                0xCD, 0x80])             # int 0x80
CABECERA, PROGRAMA = 52, 32
inicio = BASE + CABECERA + PROGRAMA
tamano = CABECERA + PROGRAMA + len(CODIGO)
elf = (b"\x7fELF\x01\x01\x01" + bytes(9)
       + struct.pack("<HHIIIIIHHHHHH", 2, 3, 1, inicio, CABECERA, 0, 0, CABECERA, PROGRAMA, 1, 0,
                     0, 0)
       + struct.pack("<IIIIIIII", 1, 0, BASE, BASE, tamano, tamano, 5, 0x1000)
       + CODIGO)
with open(sys.argv[1], "wb") as f:
    f.write(elf)
os.chmod(sys.argv[1], 0o755)
